#include "app/MainViewController.h"

#include "core/AppCommands.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contactstore/ContactFormatter.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "kit/KitView.h"
#include "kit/KitWindow.h"
#include "list/AreaViewController.h"
#include "list/ContactList.h"
#include "list/StepProgressPanel.h"
#include "controls/SCScroller.h"
#include "ui/AlertSheet.h"

#include <QCalendar>
#include <QMainWindow>
#include <QTimer>

#include <ctime>

namespace {

constexpr qint64 outOfDateDays = 500;

} // namespace

MainViewController::MainViewController(QObject *parent)
    : KitViewController(parent)
{
}

MainViewController::~MainViewController()
{
    // The scroll bars lie in the window's content view, which may outlive
    // this controller.
    delete m_scrollerVerticalLeft.data();
    delete m_scrollerVerticalRight.data();
}

QWidget *MainViewController::contentView() const
{
    const auto *window = m_toolBox ? qobject_cast<QMainWindow *>(m_toolBox->nsWindow()) : nullptr;
    return window ? window->centralWidget() : nullptr;
}

void MainViewController::viewDidLoad()
{
    if (!m_toolBox)
        return;
    view()->setFrame(QRectF(0, 0, m_toolBox->windowWidth(), m_toolBox->windowHeight()));

    auto *area = new AreaViewController(this);
    m_areaViewController = area;
    m_toolBox->setAreaViewController(area);
    area->setToolBox(m_toolBox);
    area->setRefreshContacts([this] {
        if (m_refreshContacts)
            m_refreshContacts();
    });
    ToolBox *box = m_toolBox;
    area->setTerminationRequest([box] {
        if (AppCommands *commands = box->appCommands())
            commands->terminate();
    });

    if (m_contactList) {
        area->setListData(m_contactList);
        m_contactList->setPanel(area);
        // The list's runs show their steps above the list; the panel places them.
        StepProgressPanel &progress = m_contactList->progressPanel();
        progress.setHost(contentView());
        progress.placed = [area = QPointer<AreaViewController>(area), &progress] {
            if (area)
                area->progressPanelChanged(progress);
        };
    }

    placeScrollers();
    area->setScrollerArea(m_scrollerVerticalLeft);
    area->updateScroller();
    m_toolBox->setScrollerVerticalRight(m_scrollerVerticalRight);

    view()->addSubview(area->view());
    if (!m_toolBox->firstTimeNewVersion())
        schedulePrompts();
    changeThemeMain();
}

void MainViewController::placeScrollers()
{
    QWidget *content = contentView();
    const QRectF frame(0, 0, 15, m_toolBox->windowHeight());
    for (QPointer<SCScroller> *field : {&m_scrollerVerticalLeft, &m_scrollerVerticalRight}) {
        auto *scroller = new SCScroller(frame);
        // The backing view goes under the scroll bar.
        scroller->viewBackAlways()->setParent(content);
        scroller->setParent(content);
        scroller->setVisible(false);
        scroller->setEnabled(true);
        *field = scroller;
    }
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
    if (!m_toolBox)
        return;
    const double level = m_toolBox->darkMode() ? SharedBox::floatColor(40) : 0.98;
    const QColor grey = QColor::fromRgbF(level, level, level);
    for (SCScroller *scroller : {m_scrollerVerticalLeft.data(), m_scrollerVerticalRight.data()}) {
        if (!scroller)
            continue;
        QWidget *back = scroller->viewBackAlways();
        QPalette palette = back->palette();
        palette.setColor(QPalette::Window, grey);
        back->setPalette(palette);
        back->setAutoFillBackground(true);
    }
}

// Reminders -----------------------------------------------------------------------------

qint64 MainViewController::daysSince(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid())
        return std::numeric_limits<qint64>::max();
    return date.secsTo(now) / 86400;
}

bool MainViewController::outOfDateDue(const QDateTime &updateDate, const QDateTime &installDate,
                                      const QDateTime &outOfDate, const QDateTime &now)
{
    // A program never updated counts from its installation, so a fresh
    // installation is never out of date.
    const QDateTime since = updateDate.isValid() ? updateDate : installDate;
    return daysSince(since, now) >= outOfDateDays && daysSince(outOfDate, now) > outOfDateDays;
}

void MainViewController::schedulePrompts()
{
    // The like and rate reminders lead only to pages this platform does not
    // have, so they are never scheduled; the out-of-date reminder is.
    const QDateTime now = m_toolBox->currentDate();
    if (!outOfDateDue(Defaults::date(QStringLiteral("updateDate")), Defaults::date(QStringLiteral("installDate")),
                      Defaults::date(QStringLiteral("outOfDate")), now))
        return;
    m_timerDisplayOutOfDate = new QTimer(this);
    m_timerDisplayOutOfDate->setSingleShot(true);
    m_timerDisplayOutOfDate->setInterval(promptDelayMs);
    connect(m_timerDisplayOutOfDate, &QTimer::timeout, this, &MainViewController::displayOutOfDate);
    m_timerDisplayOutOfDate->start();
}

bool MainViewController::isAnyWindowDisplaying() const
{
    if (!m_toolBox)
        return false;
    const ToolBox &b = *m_toolBox;
    for (const QWidget *window : {b.filterWindow(), b.groupsWindow(), b.exportWindow(), b.printWindow(),
                                  b.mailingWindow(), b.messageWindow(), b.attachWindow(), b.photoWindow()}) {
        if (MacBox::windowIsOpen(window))
            return true;
    }
    return false;
}

void MainViewController::displayOutOfDate()
{
    // Tried once per launch, shown or not.
    if (m_timerDisplayOutOfDate) {
        m_timerDisplayOutOfDate->deleteLater();
        m_timerDisplayOutOfDate = nullptr;
    }
    if (!m_toolBox || isAnyWindowDisplaying())
        return;
    Defaults::setDate(QStringLiteral("outOfDate"), m_toolBox->currentDate());
    Defaults::synchronize();
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = GlobalLoc::localized(QStringLiteral("out-of-date"))
                              .replace(QStringLiteral("%@"), QStringLiteral("%1"))
                              .arg(m_toolBox->versionString());
    // There is no store page to lead to: the reminder only informs.
    content.buttons = {GlobalLoc::localized(QStringLiteral("OK"))};
    AlertSheet::showApplicationModal(content);
}

// Foreground and background ------------------------------------------------------------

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

    const qint64 orderBefore = m_toolBox->defaultDisplayOrdering();
    if (!m_toolBox->cnContactStore() || !m_areaViewController)
        return;
    if (m_toolBox->refreshDuringBackground()) {
        m_toolBox->setRefreshDuringBackground(false);
        m_areaViewController->handleRefreshContacts();
        return;
    }
    if (m_toolBox->displayOrdering() != 0)
        return;
    const qint64 order = qint64(ContactFormatter::defaultNameOrder());
    m_toolBox->setDefaultDisplayOrdering(order);
    if (order != orderBefore)
        m_areaViewController->handleRefreshContacts();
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
