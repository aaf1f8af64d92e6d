#pragma once

#include "kit/KitView.h"
#include "kit/KitViewController.h"
#include "list/AreaViewController.h"
#include "controls/SCScroller.h"

#include <QDateTime>
#include <QPointer>

#include <functional>

class ContactList;
class QTimer;
class ToolBox;

// The root view controller of the list panel's toolkit window. When its
// view loads it creates the contact list panel (AreaViewController), places
// the scroll bars of both panes and decides once per launch whether the
// out-of-date reminder is due. It follows the appearance, the window size
// and the application's passage between foreground and background.
class MainViewController : public KitViewController
{
    Q_OBJECT
public:
    explicit MainViewController(QObject *parent = nullptr);
    ~MainViewController() override;

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // What the panel's refresh request runs (the contact refresh).
    void setRefreshContacts(std::function<void()> refresh) { m_refreshContacts = std::move(refresh); }
    // The list the panel shows (not owned); set before the view loads.
    void setContactList(ContactList *list) { m_contactList = list; }

    AreaViewController *areaViewController() const { return m_areaViewController; }
    SCScroller *scrollerVerticalLeft() const { return m_scrollerVerticalLeft; }
    SCScroller *scrollerVerticalRight() const { return m_scrollerVerticalRight; }
    QTimer *timerDisplayOutOfDate() const { return m_timerDisplayOutOfDate; }

    // After every size change of the main window, once the shared object
    // holds the new size.
    void windowDidResize();
    void changeThemeMain();
    void appWillEnterForeground();
    void appDidEnterBackground();
    void appWillTerminate() {}

    // Whether one of the auxiliary windows a reminder must not cover is open.
    bool isAnyWindowDisplaying() const;
    // The out-of-date reminder: shown unless an auxiliary window is open;
    // either way the timer is gone afterwards.
    void displayOutOfDate();

    // Whether the out-of-date reminder is due: the program was last updated
    // (or, never updated, installed) at least 500 days ago and the reminder
    // was last shown more than 500 days ago. Missing dates count as long past.
    static bool outOfDateDue(const QDateTime &updateDate, const QDateTime &installDate, const QDateTime &outOfDate,
                             const QDateTime &now);
    // Whole days from the date to now; a missing date counts as long past.
    static qint64 daysSince(const QDateTime &date, const QDateTime &now);

    static constexpr int promptDelayMs = 10000;

protected:
    void viewDidLoad() override;

private:
    QWidget *contentView() const;
    void placeScrollers();
    void schedulePrompts();

    ToolBox *m_toolBox = nullptr;
    std::function<void()> m_refreshContacts;
    ContactList *m_contactList = nullptr;
    QPointer<AreaViewController> m_areaViewController;
    QPointer<SCScroller> m_scrollerVerticalLeft;
    QPointer<SCScroller> m_scrollerVerticalRight;
    QTimer *m_timerDisplayOutOfDate = nullptr;
    // Whether this controller holds an observer reference from going to the
    // background; only that one is given back on return.
    bool m_holdsBackgroundObserver = false;
};
