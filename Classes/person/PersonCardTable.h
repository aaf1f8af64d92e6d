#pragma once

#include "kit/KitColor.h"
#include "kit/KitTextFieldDelegate.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"
#include "person/PersonCardFocus.h"
#include "person/PersonCardLabels.h"
#include "person/PersonCardSuggestions.h"

#include <QObject>
#include <QPointer>

class DateObj;
class KitSwitch;
class KitTextField;
class ListCell;
class LVObj;
class PersonCardTableHost;
class PersonDateEditor;
class SCTextFieldResponder;
struct PersonCardState;

// The table of the person card: its rows in browse, new and edit mode, the
// editors of the rows (cell widgets that live and scroll with their cells),
// typing into them, the without-year switches, adding and deleting entries
// and dates, row clicks and where the keyboard goes next. Every edit goes
// straight into the card's record and then to the host's Save button.
class PersonCardTable : public QObject, public ListViewDataSource, public ListViewDelegate, public KitTextFieldDelegate
{
    Q_OBJECT
public:
    PersonCardTable(PersonCardState &state, PersonCardTableHost &host, QObject *parent = nullptr);

    ListView *tableView() const { return m_tableView; }
    void setTableView(ListView *tableView);
    void reloadData();

    // The table's row height: editing rows a little higher than the list's
    // filter rows; shown rows by the list size.
    double determineRowHeight() const;
    // Background of every editing field: black at 0.3 in the dark
    // appearance, 0.02 in the light one.
    void applyColours();
    const KitColor &colorUiTextFieldBack() const { return m_colorUiTextFieldBack; }

    // The control that holds the keyboard; None when no editor of the table
    // does.
    PersonCardFocus::Control focusedControl() const;
    // Gives the control the keyboard after the delay, scrolling its row into
    // view first; nothing when the control no longer exists.
    void makeFirstResponderAfterDelay(const PersonCardFocus::Control &control, int delayMs = 0);

    // Row clicks and the insert and delete buttons of editing rows.
    void addEntry(qint64 section);
    void addDate(qint64 block);
    void deleteRow(const IndexPath &indexPath);

    // The editors and switches of the rows on screen; none for rows out of
    // view.
    KitTextField *textFieldForIndexPath(const IndexPath &indexPath) const;
    SCTextFieldResponder *suggestionTvForIndexPath(const IndexPath &indexPath) const;
    PersonDateEditor *datePickerOfBlock(qint64 block) const;
    SCTextFieldResponder *dateLabelFieldOfBlock(qint64 block) const;
    KitSwitch *withoutYearSwitchOfBlock(qint64 block) const;

    // The record's lists and dates by table position.
    QList<LVObj> *arrayForSection(qint64 section);
    LVObj *lvObjForIndexPath(const IndexPath &indexPath);
    DateObj *dateObjForDD(qint64 block);
    PersonCardLabels::Kind kindOfSection(qint64 section) const;

    // ListViewDataSource
    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    QString tableViewTitleForHeaderInSection(ListView *tableView, qint64 section) override;
    bool tableViewCanEditRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ListView *tableView, qint64 editingStyle,
                                                      const IndexPath &indexPath) override;
    // ListViewDelegate
    double tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void didEndLoadTableView(ListView *tableView) override;
    // KitTextFieldDelegate (name and value fields)
    void textFieldDidChange(KitTextField *textField) override;
    bool textFieldShouldReturn(KitTextField *textField) override;
    void textFieldDidEndEditing(KitTextField *textField) override;

    // The popup of the label fields.
    PersonCardSuggestions &suggestions() { return m_suggestions; }
    // Stores a label field's text as its entry's or date's label.
    void updateLabel(SCTextFieldResponder *field);

    // 0 none, 1 delete, 2 insert.
    qint64 editingStyleForRowAtIndexPath(const IndexPath &indexPath) const;

protected:
    // Tab in a label field goes to what it labels.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString reuseIdentifier(const IndexPath &indexPath) const;
    void setUpCell(ListCell *cell, const IndexPath &indexPath);
    void fillBrowseCell(ListCell *cell, bool reused, const IndexPath &indexPath);
    void fillEditCell(ListCell *cell, const IndexPath &indexPath);
    void fillNameCell(ListCell *cell, const IndexPath &indexPath);
    void fillEntryCell(ListCell *cell, const IndexPath &indexPath);
    void fillNotesCell(ListCell *cell, bool reused);
    void cellDates(ListCell *cell, const IndexPath &indexPath, qint64 block);
    void placeDateEditor(ListCell *cell, const IndexPath &indexPath, DateObj &date, qint64 block);

    void labelEdited(SCTextFieldResponder *field);
    void setUpLabelField(SCTextFieldResponder *field);
    // A block of several lines keeps a margin to the row's borders.
    void padTallBlock(ListCell *cell, double rowHeight);
    QStringList labelsForSuggestion(SCTextFieldResponder *field) const;
    void labelReturned(SCTextFieldResponder *field);
    void dateProposed(PersonDateEditor *editor, const QDate &date);
    void switchChanged(KitSwitch *control);
    void focusControl(const PersonCardFocus::Control &control);
    void jumpAfterEndOfEditing(const PersonCardFocus::Control &left);
    PersonCardFocus::Control controlOfWidget(const QWidget *widget) const;
    IndexPath indexPathOfControl(const PersonCardFocus::Control &control) const;
    QWidget *editorOfControl(const PersonCardFocus::Control &control) const;
    QWidget *editorInRow(const IndexPath &indexPath, const char *name) const;
    qint64 currentYear() const;
    QDate today() const;

    PersonCardState &m_state;
    PersonCardTableHost &m_host;
    QPointer<ListView> m_tableView;
    KitColor m_colorUiTextFieldBack;
    PersonCardSuggestions m_suggestions;
};
