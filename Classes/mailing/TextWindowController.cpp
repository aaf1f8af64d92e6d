/*
 * Builds a text window on first use, places it, and stores its place when it is moved or resized.
 * Subclasses create the window in loadWindow(), call makeTextView() for its content and pass its
 * events to windowEvent(). Moves and resizes are stored only while m_observing is set; it starts
 * false and is here only switched off and put back, so the subclass has to turn it on.
 */
#include "mailing/TextWindowController.h"

#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "controls/SCScroller.h"
#include "controls/SCTextViewCP.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollBar>

namespace {

const QPointF defaultOffset(480, 85);

} // namespace

TextWindowController::TextWindowController(QObject *parent)
    : QObject(parent)
{
}

TextWindowController::~TextWindowController() = default;

// loadWindow() has to set m_window, because the callers use the result without a null check. As a
// QPointer it turns null when the window is destroyed, and the next call loads again.
QMainWindow *TextWindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

QWidget *TextWindowController::editWidget() const
{
    return m_textView;
}

void TextWindowController::showWindow()
{
    // This call must come first: it creates the window and the text view that the next lines use.
    window()->show();
    m_window->raise();
    m_window->activateWindow();
    editWidget()->setFocus();
}

void TextWindowController::windowSizeAndPos()
{
    QMainWindow *w = window();
    if (!m_toolBox)
        return;
    const QString point = ToolBox::placeKey(pointKey);
    const bool wasObserving = m_observing;
    // Placing causes move and resize events, which would be stored as the user's choice. The
    // earlier value is put back afterwards, so a call before observing began does not start it.
    m_observing = false;
    if (!m_toolBox->restoreWindowPlace(w, point, ToolBox::placeKey(sizeKey))) {
        const KitHostView *host = m_toolBox->kitView();
        WindowPlacement::placeAtOffset(w, host ? host->window() : nullptr, m_toolBox->leftWidth(), defaultOffset);
        // The designed place is stored as such: where the screen is too
        // small for it the window stands moved inside, which is no place
        // of the user's to keep.
        Defaults::setString(point, GeometryText::stringFromPoint(defaultOffset));
    }
    m_observing = wasObserving;
    arrangeText();
}

// Restores the position only and leaves the size alone. If there is none to restore, the present
// position is stored instead. A window not yet built is not created for this.
void TextWindowController::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window, ToolBox::placeKey(pointKey)))
        saveWindowPosition();
}

void TextWindowController::makeTextView(QWidget *content)
{
    m_textView = new SCTextViewCP(content);
    // The text is plain: pasted formatting is dropped, nothing is read as
    // markup, and Return and Tab type a line break and a tab.
    m_textView->setAcceptRichText(false);
    m_textView->setTabChangesFocus(false);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = m_textView->font();
    font.setPointSize(14);
    m_textView->setFont(font);
    // The language is read once here, so the tool box has to be set before the view is made.
    if (m_toolBox && m_toolBox->language() == QLatin1String("ar")) {
        QTextOption option = m_textView->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        m_textView->document()->setDefaultTextOption(option);
    }
    // The scroller starts with an empty rectangle. It is raised after viewBackAlways() joined the
    // content, so that it stands above it.
    m_scrollerVerticalRight = new SCScroller(QRectF(), content);
    m_scrollerVerticalRight->viewBackAlways()->setParent(content);
    m_scrollerVerticalRight->raise();
    connect(m_scrollerVerticalRight, &SCScroller::scrollerAction, this,
            &TextWindowController::scrollerVerticalRightChanged);
    // The view's own scroll bar is hidden but still carries range and value. Its changes move the
    // scroller, and the scroller's action scrolls the view.
    QScrollBar *own = m_textView->verticalScrollBar();
    connect(own, &QScrollBar::valueChanged, this, &TextWindowController::updateScrollerRight);
    connect(own, &QScrollBar::rangeChanged, this, &TextWindowController::updateScrollerRight);
}

void TextWindowController::updateScrollerRight()
{
    if (!m_textView || !m_scrollerVerticalRight || !textShown())
        return;
    m_scrollerVerticalRight->followArea(m_textView);
}

void TextWindowController::scrollerVerticalRightChanged()
{
    m_scrollerVerticalRight->scrollArea(m_textView);
}

void TextWindowController::saveWindowPosition()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey));
}

void TextWindowController::saveWindowSize()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey), ToolBox::placeKey(sizeKey));
}

// Moves and resizes are noted but passed on; Escape alone is used up. The visibility test keeps
// changes to a hidden window from being stored.
bool TextWindowController::windowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        if (m_observing && m_window->isVisible())
            saveWindowPosition();
        return false;
    case QEvent::Resize:
        if (m_observing && m_window->isVisible())
            saveWindowSize();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        return false;
    default:
        return false;
    }
}
