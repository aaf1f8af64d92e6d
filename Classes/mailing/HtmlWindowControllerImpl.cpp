/*
 * Shows an HTML editor next to a read-only text view and copies the editor's HTML into the text.
 * The window is built on the first call of window() and then kept, so closing it does not lose its
 * content. The editor answers through the delegate calls: when ready it gets its start text, and
 * each reported change replaces the text on the right. An event filter stores the window's frame
 * as it is moved or resized.
 */
#include "mailing/HtmlWindowControllerImpl.h"

#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "ui/WindowFrame.h"
#include "web/CKEditor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPlainTextEdit>

HtmlWindowControllerImpl::HtmlWindowControllerImpl() = default;

HtmlWindowControllerImpl::~HtmlWindowControllerImpl()
{
    // The window has no parent, so it is deleted here, and its child widgets go with it; a window
    // that was never loaded is null, which delete accepts.
    delete m_window;
}

QWidget *HtmlWindowControllerImpl::window() const
{
    if (!m_window)
        const_cast<HtmlWindowControllerImpl *>(this)->loadWindow();
    return m_window;
}

void HtmlWindowControllerImpl::loadWindow()
{
    m_window = new QMainWindow;
    m_window->setWindowTitle(QStringLiteral("HTML Editor"));
    auto *content = new QWidget(m_window);
    auto *layout = new QHBoxLayout(content);
    m_editor = new CKEditor(content);
    m_editor->setEditorDelegate(this);
    m_textView = new QPlainTextEdit(content);
    m_textView->setReadOnly(true);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_textView, 1);
    m_window->setCentralWidget(content);
    m_window->resize(900, 500);
    m_window->installEventFilter(this);
    // Started last, so that the delegate and the text view are in place when the editor reports
    // that it is ready.
    m_editor->replaceEditor();
}

void HtmlWindowControllerImpl::showWindow()
{
    window()->show();
    m_window->raise();
    m_window->activateWindow();
}

void HtmlWindowControllerImpl::close()
{
    if (m_window)
        m_window->close();
}

void HtmlWindowControllerImpl::windowSizeAndPos()
{
    const QString stored = Defaults::string(ToolBox::placeKey(frameKey));
    if (!stored.isEmpty())
        WindowFrame::setFrameFromText(window(), stored);
}

void HtmlWindowControllerImpl::storeFrame()
{
    // A hidden window is not stored, so a size set before it is shown does not replace the stored
    // frame.
    if (m_window && m_window->isVisible())
        Defaults::setString(ToolBox::placeKey(frameKey), WindowFrame::frameText(m_window));
}

void HtmlWindowControllerImpl::editorDidChangeData(CKEditor *, const QString &data)
{
    m_textView->setPlainText(data);
}

void HtmlWindowControllerImpl::instanceReadyInEditor(CKEditor *editor)
{
    editor->setData(QStringLiteral("<b>Hello</b> World!"));
    // Setting content is no change of the user's, so no report shows it.
    m_textView->setPlainText(editor->data());
}

bool HtmlWindowControllerImpl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        storeFrame();
    return QObject::eventFilter(watched, event);
}
