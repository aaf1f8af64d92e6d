#pragma once

#include "groups/FilterModel.h"
#include "groups/FilterViewController.h"
#include "kit/KitTextFieldDelegate.h"
#include "kit/KitViewController.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"
#include "controls/SCButtonCheck.h"
#include "controls/SCScroller.h"

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class FilterDelegate;
class FilterToolBarController;
class KitButton;
class KitHostView;
class KitLabel;
class KitTextField;
class KitView;
class ListCell;
class ListView;
class QComboBox;
class QMainWindow;
class ToolBox;

// The selection-list dialog of one opening: it lists the rows of its mode,
// derives the ticks from the stored choice, and stores and reports every
// change at once. Mode 2 also edits group names (Edit, Cancel, Save). The
// rows and ticks live in its FilterModel; the list only shows them.
//
// Made by the window controller for each opening with its links and the
// mode's parameters (in model()), then loaded. Main thread.
class FilterViewControllerImpl : public KitViewController,
                                 public FilterViewController,
                                 public ListViewDataSource,
                                 public ListViewDelegate,
                                 public KitTextFieldDelegate
{
    Q_OBJECT
public:
    struct Links
    {
        ToolBox *toolBox = nullptr;
        // None in modes 4 and 5.
        FilterToolBarController *toolBar = nullptr;
        QMainWindow *nsWindow = nullptr;
        KitHostView *kitView = nullptr;
        FilterDelegate *parmDelegate = nullptr;
        // The window rebuilds its touch bar, and enables a segment of its
        // touch bar's select-all control.
        std::function<void()> refreshTouchBar;
        std::function<void(const QString &segment, const QString &enabled)> selectAllSegmentWindow;
    };

    FilterViewControllerImpl(qint64 mode, const Links &links, QObject *parent = nullptr);
    ~FilterViewControllerImpl() override;

    // The mode's parameters and, once loaded, its state.
    FilterModel &model() { return m_model; }
    const FilterModel &model() const { return m_model; }

    // FilterViewController.
    void arrangeAfterZoom() override;
    void changeThemeFilter() override;
    void setParmArrayMailingCount(const QList<qint64> &counts) override;

    // Commands of the window's toolbar and touch bar.
    void edit();
    void cancel();
    void save();
    void back();
    void exportFieldsDefault();
    void buttonChangeAllPressedItem(qint64 item);
    // The window became main (mode 6 counts again) or was resized.
    void didBecomeActive();
    void windowDidResize();

    bool isEditing() const { return m_model.isEditing; }
    bool isSelectAllVisible() const { return m_isSelectAllVisible; }

    // What tests and the window controller look at.
    ListView *tableView() const { return m_tableView; }
    KitLabel *labelNoGroups() const { return m_labelNoGroups; }
    SCButtonCheck *buttonCombine() const { return m_buttonCombine; }
    SCButtonCheck *buttonInvert() const { return m_buttonInvert; }
    KitButton *buttonHideUsage() const { return m_buttonHideUsage; }
    SCScroller *scrollerVertical() const { return m_scrollerVertical; }
    // Pressing the usage panel's title, the switches and the help buttons.
    void buttonHideUsagePressed();
    void switchChanged(SCButtonCheck *sender);
    void buttonInfoPressed(qint64 tag);
    // A To/Cc/Bcc choice of a mailing's group row (index 0 To, 1 Cc, 2 Bcc).
    void popupToCcBccChanged(QComboBox *popup, int index);
    void handlePopupSend();

    // ListViewDataSource.
    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    QString tableViewTitleForHeaderInSection(ListView *tableView, qint64 section) override;
    QString tableViewTitleForFooterInSection(ListView *tableView, qint64 section) override;
    bool tableViewCanEditRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ListView *tableView, qint64 editingStyle,
                                                      const IndexPath &indexPath) override;
    void tableViewMoveUpIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void tableViewMoveDownIndexPath(ListView *tableView, const IndexPath &indexPath) override;

    // ListViewDelegate.
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    void didEndLoadTableView(ListView *tableView) override;

    // KitTextFieldDelegate (the name fields of mode 2).
    void textFieldDidBeginEditing(KitTextField *textField) override;
    void textFieldDidEndEditing(KitTextField *textField) override;
    bool textFieldShouldReturn(KitTextField *textField) override;
    void textFieldDidChange(KitTextField *textField) override;

protected:
    void viewDidLoad() override;

private:
    // Building.
    FilterModel::Environment environment() const;
    void readStoredChoice(const FilterModel::Environment &env);
    void attachWidgets();
    KitTextField *allocTextField(const QString &name);
    QComboBox *allocPopupToCcBcc();
    void createTableView();
    void handleHeader();
    void buildUsagePanel();
    void usageObjectsHidden(bool hidden);
    void handleUsageHide();

    // Applying.
    bool storeChoice();
    void handleApply();
    void applyChange(const FilterModel::Snapshot &before);
    void handleChangeAllButtons();
    void makeVisibleSelectAll(bool visible);
    void selectAllSegment(int segment, bool enabled);
    void updateCombineSwitch();
    void reloadList();

    // Cells.
    void configureCell(ListCell *cell, const IndexPath &indexPath);
    void fillBadge(ListCell *cell, qint64 count);
    void showTick(ListCell *cell, bool ticked);
    double extraWidth();

    // Layout and look.
    void arrangeFilter();
    void setPopoverContentSizeFilter();
    void updateScroller();
    void scrollerVerticalChanged();
    QRect contentRect(const QRectF &bottomUp) const;
    void placePopup(QComboBox *popup, qint64 section, qint64 row);

    // Group names.
    void handleTextButtonRight();
    void leaveEditing();
    void jumpToNextTextfieldAfter(KitTextField *field, bool always);
    void firstResponderToSecondLast(qsizetype sourceIndex);
    // The name field that has the keyboard focus, if any.
    KitTextField *focusedNameField() const;
    FilterSourceObj::Row rowOfField(const KitTextField *field) const;
    void alert(const QString &title, const QString &message);

    FilterModel m_model;
    Links m_links;
    ToolBox *m_toolBox = nullptr;
    QPointer<QMainWindow> m_nsWindow;
    QPointer<KitHostView> m_kitView;

    ListView *m_tableView = nullptr;
    KitLabel *m_labelNoGroups = nullptr;
    KitView *m_parking = nullptr;
    KitView *m_viewSplitLine1 = nullptr;
    KitView *m_viewUsage = nullptr;
    KitLabel *m_labelUsage = nullptr;
    KitButton *m_buttonHideUsage = nullptr;
    // Controls on the window's content, above the toolkit views.
    QPointer<SCScroller> m_scrollerVertical;
    QPointer<SCButtonCheck> m_buttonCombine;
    QPointer<SCButtonCheck> m_buttonInvert;
    QPointer<QPushButton> m_buttonInfoCombined;
    QPointer<QPushButton> m_buttonInfoInvert;

    bool m_usageSmall = false;
    bool m_isSaving = false;
    bool m_blockJump = false;
    // While the rows are rebuilt (see reloadList).
    bool m_reloading = false;
    bool m_suspendTableReload = false;
    bool m_isSelectAllVisible = false;
    // The stored choice could not be read: nothing may be stored over it.
    bool m_tableViewLocked = false;
};
