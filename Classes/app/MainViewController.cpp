#include "app/MainViewController.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "kit/KitHostView.h"
#include "kit/KitView.h"
#include "kit/KitWindow.h"
#include "core/ToolBox.h"

#include <QCalendar>

#include <ctime>

MainViewController::MainViewController(QObject *parent)
    : KitViewController(parent)
{
}

void MainViewController::viewDidLoad()
{
    if (m_toolBox)
        view()->setFrame(QRectF(0, 0, m_toolBox->windowWidth(), m_toolBox->windowHeight()));
    changeThemeMain();
}

void MainViewController::windowDidResize()
{
    if (!m_toolBox)
        return;
    if (KitHostView *left = m_toolBox->kitView(); left && left->kitWindow())
        left->kitWindow()->setFrame(QRectF(left->geometry()));
    if (KitHostView *right = m_toolBox->kitViewRight(); right && right->kitWindow())
        right->kitWindow()->setFrame(QRectF(QPointF(0, 0), QSizeF(right->size())));
}

void MainViewController::changeThemeMain()
{
    // The pane's scroll bars colour their backing views here; they come with
    // the contact list.
}

void MainViewController::appWillEnterForeground()
{
    if (!m_toolBox)
        return;
    m_toolBox->setIsAppForeground(true);
    // The shared object keeps its own reference for the whole run, so the
    // observer stays registered; the first activation after the launch has
    // no background reference to give back.
    if (m_holdsBackgroundObserver) {
        m_toolBox->contactServices().storeAccess().addressBookObserver(QStringLiteral("0"));
        m_holdsBackgroundObserver = false;
    }
    m_toolBox->setForegroundTimestamp(ContactStoreAccess::absoluteTimeNow());
    // The time zone may have changed while the program was in the background;
    // the C library forgets the zone it read before.
    tzset();
    m_toolBox->setCalGregorian(QCalendar(QCalendar::System::Gregorian));
    m_toolBox->refreshTodayDate();
    m_toolBox->setTimeZone(m_toolBox->stringCurrentDate().mid(20));
}

void MainViewController::appDidEnterBackground()
{
    if (!m_toolBox)
        return;
    m_toolBox->setIsAppForeground(false);
    // Changes other programs make meanwhile are still noticed.
    if (!m_holdsBackgroundObserver) {
        m_toolBox->contactServices().storeAccess().addressBookObserver(QStringLiteral("1"));
        m_holdsBackgroundObserver = true;
    }
}
