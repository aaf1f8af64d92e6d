/*
 * Creates its window lazily, wires it to this controller and takes it down in a fixed order. The
 * base holds the window and the m_toolBox pointer, while a subclass supplies buildWindow(), which
 * window() calls on first use.
 */
#include "export/OutputWindowController.h"

#include "controls/SSWindow.h"
#include "core/MacBox.h"
#include "core/ToolBox.h"
#include "core/ListArea.h"

#include <QPointer>
#include <QTimer>

OutputWindowController::OutputWindowController(WindowSetter registerWindow)
    : m_registerWindow(registerWindow)
{
}

OutputWindowController::~OutputWindowController()
{
    releaseWindow();
}

void OutputWindowController::releaseWindow()
{
    // The delegate is cleared first so that the window's destruction cannot call back into a
    // controller that is being torn down.
    if (m_window)
        m_window->setDelegate(nullptr);
    m_window.reset();
}

QWidget *OutputWindowController::window() const
{
    // window() is const but builds on demand, hence the cast; buildWindow() must call
    // makeWindow(), or the result stays null.
    if (!m_window)
        const_cast<OutputWindowController *>(this)->buildWindow();
    return m_window.get();
}

void OutputWindowController::makeWindow(const QString &title)
{
    m_window = std::make_unique<SSWindow>();
    m_window->setDelegate(this);
    attachToWindow(m_window.get());
    if (m_toolBox)
        (m_toolBox->*m_registerWindow)(m_window.get());
    m_window->setWindowTitle(title);
}

void OutputWindowController::showOutputWindow()
{
    window()->show();
    window()->raise();
    window()->activateWindow();
}

void OutputWindowController::close()
{
    if (m_window)
        m_window->close();
}

bool OutputWindowController::handleEscape()
{
    cancel();
    return true;
}

void OutputWindowController::requestContacts()
{
    QPointer<OutputWindowController> self(this);
    // This runs on a later turn of the event loop, when m_toolBox or its list may be null, so both
    // are checked here.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_toolBox)
            if (ListArea *area = self->m_toolBox->listArea())
                area->handleBlocking();
    });
}

void OutputWindowController::closeFilterWindow()
{
    if (!m_toolBox)
        return;
    QWidget *filter = m_toolBox->filterWindow();
    if (!MacBox::windowIsOpen(filter))
        return;
    if (SSWindowController *controller = SSWindowController::controllerOf(filter))
        controller->close();
    else
        filter->close();
}

bool OutputWindowController::isArabic() const
{
    return m_toolBox && m_toolBox->language() == QLatin1String("ar");
}
