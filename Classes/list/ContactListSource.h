#pragma once

#include "list/ContactCellBuilder.h"
#include "list/ContactRowValues.h"
#include "controls/IndexPath.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"

#include <QString>

#include <functional>

class ContactListModel;
class ListView;
class RowSwitch;
class ToolBox;

// The rows of the contact list view: counts, heights, the cells of the
// shown rows and of the placeholder, and the section headers, all read from
// the list data on the main thread. It keeps the list panel's state that
// the rows show (the modes, the person in the right pane, the row photos)
// and tells the panel through hooks what a row asks of it.
class ContactListSource : public ListViewDataSource, public ListViewDelegate
{
public:
    ContactListSource(ToolBox &toolBox, ContactListModel &model);

    // State of the panel that the rows read.
    void setSwitchMode(bool on) { m_switchMode = on; }
    bool switchMode() const { return m_switchMode; }
    void setGroupToAssignId(const QString &groupId) { m_groupToAssignId = groupId; }
    QString groupToAssignId() const { return m_groupToAssignId; }
    void setDisplaying(const QString &personId, qint64 personContentMode)
    {
        m_displayingPerson = personId;
        m_personContentMode = personContentMode;
    }
    // The stored mailing's type in a review: 1 text messages, 2 e-mail.
    void setMailingType(qint64 type) { m_mailingType = type; }

    // Hooks to the panel: the settings button of the no-access placeholder
    // (shown at a centre in list coordinates, or hidden); a row switch was
    // pressed; the row of the person in the right pane was laid out and
    // wants to be selected again.
    std::function<void(bool shown, const QPointF &centre)> showSysPrefButton;
    std::function<void(RowSwitch *sender)> switchChanged;
    std::function<void(const IndexPath &shownPath)> currentRowShown;
    // Selection, the row menu and the end of a reload, for the list's
    // commands.
    std::function<void(const IndexPath &shownPath)> rowSelected;
    std::function<QList<QAction *>(const IndexPath &shownPath)> menuItems;
    std::function<void()> reloadEnded;

    // What a row shows, without building it.
    ContactRowValues::Context rowContext() const;
    ContactCellBuilder::Look look(const ListView *tableView) const;
    // The placeholder text when no row is shown, or none while rows are.
    QString placeholderText() const;
    bool contactAccess() const;

    // Draws a sample of what the list shows off screen and lets it go, one
    // step at a time from 0 (a person's row, a company's row, a section
    // header and the index strip): the fonts, glyphs and images are then
    // ready when the first list comes, instead of being looked up while it
    // is shown. For the wait before the first list; answers whether a step
    // is left.
    bool prepareRowDrawing(ListView *tableView, int step);

    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    double tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    bool tableViewRowsShareOneHeightInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    KitView *tableViewViewForHeaderInSection(ListView *tableView, qint64 section) override;
    IndexPath tableViewWillSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    bool respondsToTitleForMenuButton() const override { return true; }
    QList<QAction *> tableViewTitleForMenuButtonAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void didEndLoadTableView(ListView *tableView) override;

private:
    ListCell *placeholderCell(ListView *tableView);
    // The list shows only the no-access text and the contacts folder button.
    bool showsNoAccessRow() const;
    ListCell *blankCell(ListView *tableView);
    void fillContainerFacts(const PersonObj &person, ContactRowValues::Context &context) const;

    ToolBox &m_toolBox;
    ContactListModel &m_model;
    bool m_switchMode = false;
    QString m_groupToAssignId;
    QString m_displayingPerson;
    qint64 m_personContentMode = -1;
    qint64 m_mailingType = 2;
};
