/*
 * Keeps one membership window and puts a fresh editor into it for each opening. The person is set
 * first; callGroups then drops the previous editor, builds a new one, sizes the window and makes
 * the editor the root of the host view, and showWindow brings the window forward. Toolbar commands
 * go through this object to the editor, whose result word comes back through controlBack and
 * closes the window. Closing releases the editor but keeps the window and toolbar for the next
 * opening. ToolBox holds pointers to the window and the current editor, so releasing an editor
 * also clears its pointer there.
 */
#include "groups/GroupsWindowControllerImpl.h"

#include "controls/SSWindow.h"
#include "contacts/AssignedObj.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "groups/FilterWindowSizer.h"
#include "groups/GroupsModel.h"
#include "groups/GroupsToolBarController.h"
#include "groups/GroupsViewControllerImpl.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "ui/GeometryText.h"
#include "ui/UiCoordinates.h"
#include "ui/WindowOrder.h"
#include "ui/WindowPlacement.h"

#include <QLayout>

namespace {

constexpr int windowWidth = 320;

} // namespace

GroupsWindowControllerImpl::GroupsWindowControllerImpl(ToolBox *toolBox, QObject *parent)
    : QObject(parent)
    , m_toolBox(toolBox)
{
}

GroupsWindowControllerImpl::~GroupsWindowControllerImpl()
{
    // Cleared only while it still names this controller, so that one registered later is not wiped
    // out.
    if (m_toolBox && m_toolBox->groupsWindowController() == this)
        m_toolBox->setGroupsWindowController(nullptr);
    // The host view lets go of the editor before the editor is deleted, here at once and not
    // deferred as in releaseEditor. The toolbar controller was built on the window and so goes
    // before it; the host view is the window's central widget and goes with it.
    if (m_kitView)
        m_kitView->kitWindow()->setRootViewController(nullptr);
    delete m_groupsViewController.data();
    m_toolBarController.reset();
    m_window.reset();
}

QString GroupsWindowControllerImpl::pointKey()
{
    return MacBox::placeKey(QStringLiteral("groups-window-point"));
}

QString GroupsWindowControllerImpl::sizeKey()
{
    return MacBox::placeKey(QStringLiteral("groups-window-size"));
}

QWidget *GroupsWindowControllerImpl::window() const
{
    // The window is made on first request, even through this const getter, so a caller always gets
    // a window and not null.
    const_cast<GroupsWindowControllerImpl *>(this)->ensureWindow();
    return m_window.get();
}

void GroupsWindowControllerImpl::ensureWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<SSWindow>();
    m_window->setObjectName(QStringLiteral("GroupsWindow"));
    m_kitView = new KitHostView;
    // The window owns its central widget from here on, so m_kitView is a plain pointer that is
    // valid as long as m_window.
    m_window->setCentralWidget(m_kitView);
    GroupsToolBarController::Actions actions;
    actions.cancel = [this] { cancel(); };
    actions.edit = [this] { edit(); };
    actions.save = [this] { save(); };
    m_toolBarController = std::make_unique<GroupsToolBarController>(m_window.get(), actions);
    m_window->setDelegate(this);
    attachToWindow(m_window.get());
    if (m_toolBox)
        m_toolBox->setGroupsWindow(m_window.get());
    m_window->resize(windowWidth, 300);
    windowSizeAndPos();
}

void GroupsWindowControllerImpl::windowSizeAndPos()
{
    // Only the height is taken from the stored size, and only when it is above 0; the width stays
    // as it is.
    const QSizeF stored = GeometryText::sizeFromString(Defaults::string(sizeKey()));
    if (stored.height() > 0)
        m_window->resize(m_window->width(), int(stored.height()));
    const QWidget *mainWindow = m_toolBox ? m_toolBox->nsWindow() : nullptr;
    const double leftWidth = m_toolBox ? m_toolBox->leftWidth() : 0;
    const QString point = Defaults::string(pointKey());
    if (!point.isEmpty()) {
        WindowPlacement::placeAtOffset(m_window.get(), mainWindow, leftWidth, GeometryText::pointFromString(point));
    } else {
        // Right edge on the main window's right edge, 120 below its top.
        const double mainWidth = UiCoordinates::frameOfWindow(mainWindow).width();
        // The offset counts from leftWidth, so that is subtracted too: with a main window 1000
        // wide, a left part of 200 and this window at 320, x is 480, and 200 + 480 + 320 ends at
        // 1000.
        WindowPlacement::placeAtOffset(m_window.get(), mainWindow, leftWidth,
                                       QPointF(mainWidth - m_window->width() - leftWidth, 120));
    }
}

void GroupsWindowControllerImpl::setPersonObj(const PersonObj &personObj)
{
    // Only stored here. An editor already open keeps its own person; the new one is used by the
    // next callGroups.
    m_personObj = personObj;
}

void GroupsWindowControllerImpl::releaseEditor()
{
    if (m_kitView)
        m_kitView->kitWindow()->setRootViewController(nullptr);
    if (!m_groupsViewController)
        return;
    // The shared pointer is cleared before the deferred deletion, so nobody finds a dying editor
    // through ToolBox.
    if (m_toolBox && m_toolBox->groupsViewController() == m_groupsViewController.data())
        m_toolBox->setGroupsViewController(nullptr);
    // Deferred: Save closes the window from inside the editor's own save.
    // The editor keeps its views until it goes, so nothing frees them under
    // it in between.
    m_groupsViewController->detachFromWindow();
    m_groupsViewController->deleteLater();
    // From here toolbar commands and resize events see no editor, although the object itself lives
    // until the event loop deletes it.
    m_groupsViewController = nullptr;
}

void GroupsWindowControllerImpl::callGroups()
{
    ensureWindow();
    releaseEditor();
    GroupsViewControllerImpl::Links links;
    links.toolBox = m_toolBox;
    links.toolBar = m_toolBarController.get();
    links.nsWindow = m_window.get();
    links.kitView = m_kitView;
    links.parmControlBack = [this](const QString &word) { controlBack(word); };
    // Made without a parent, so this class must delete it, through releaseEditor or in the
    // destructor.
    m_groupsViewController = new GroupsViewControllerImpl(m_personObj, links);
    if (m_toolBox)
        m_toolBox->setGroupsViewController(m_groupsViewController.data());
    // The height follows the person's groups; width and top edge stay.
    const double rowHeight = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    FilterGeometry::Frame frame;
    frame.height = GroupsModel::openingHeight(m_personObj.arrayGroups().size(), rowHeight);
    // A height of 300 gives limits of 122 and 300. A height of 60 gives a minimum of 82, above the
    // maximum of 60, which is why the frame goes through withLimitsHolding before it is applied.
    frame.minHeight = std::min(frame.height, 100.0) + 22;
    frame.maxHeight = frame.height;
    // Pending layout work is finished before the size is applied and again after it, so the host
    // view has its final size when the editor becomes its root below.
    if (QLayout *layout = m_window->layout())
        layout->activate();
    FilterWindowSizer::apply(m_window.get(), FilterGeometry::withLimitsHolding(frame), windowWidth);
    if (QLayout *layout = m_window->layout())
        layout->activate();
    m_kitView->kitWindow()->setRootViewController(m_groupsViewController.data());
}

void GroupsWindowControllerImpl::showWindow()
{
    if (m_window)
        WindowOrder::makeKeyAndOrderFront(m_window.get());
}

void GroupsWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

void GroupsWindowControllerImpl::cancel()
{
    // While editing, the editor decides how to end; in view mode there is nothing to discard and
    // the window just closes.
    if (m_groupsViewController && m_groupsViewController->editMode())
        m_groupsViewController->cancel();
    else
        close();
}

void GroupsWindowControllerImpl::edit()
{
    if (m_groupsViewController)
        m_groupsViewController->edit();
}

void GroupsWindowControllerImpl::save()
{
    if (m_groupsViewController)
        m_groupsViewController->save();
}

void GroupsWindowControllerImpl::controlBack(const QString &word)
{
    // After a saved change the editor leaves ToolBox before the window closes; for other words
    // releaseEditor does this during the close.
    if (word == QLatin1String("changeGroups") && m_toolBox)
        m_toolBox->setGroupsViewController(nullptr);
    close();
}

QStringList GroupsWindowControllerImpl::touchBarItemIdentifiers() const
{
    if (m_groupsViewController && m_groupsViewController->editMode())
        return {QStringLiteral("groupsTbCancel"), QStringLiteral("groupsTbEdit")};
    return {QStringLiteral("groupsTbEdit")};
}

bool GroupsWindowControllerImpl::resetWindowPos()
{
    if (!m_window)
        return false;
    const QString point = Defaults::string(pointKey());
    if (point.isEmpty()) {
        // With no stored point the window is not moved; its present place is stored instead,
        // provided it is visible.
        windowDidMove();
        return true;
    }
    WindowPlacement::placeAtOffset(m_window.get(), m_toolBox ? m_toolBox->nsWindow() : nullptr,
                                   m_toolBox ? m_toolBox->leftWidth() : 0, GeometryText::pointFromString(point));
    return true;
}

void GroupsWindowControllerImpl::windowWillClose()
{
    releaseEditor();
}

void GroupsWindowControllerImpl::windowDidMove()
{
    // Moves of a hidden window, such as the first placement in ensureWindow, are not the user's
    // and must not overwrite the stored point.
    if (!m_window || !m_window->isVisible())
        return;
    WindowPlacement::savePlace(m_window.get(), m_toolBox ? m_toolBox->nsWindow() : nullptr,
                               m_toolBox ? m_toolBox->leftWidth() : 0, pointKey());
}

void GroupsWindowControllerImpl::windowDidResize()
{
    if (!m_window)
        return;
    // The size is stored only while the window is visible, for the same reason as the point, but
    // the editor is told of each resize, shown or hidden.
    if (m_window->isVisible())
        Defaults::setString(sizeKey(), GeometryText::stringFromSize(QSizeF(m_window->size())));
    if (m_groupsViewController)
        m_groupsViewController->windowDidResize();
}
