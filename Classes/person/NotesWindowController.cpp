/*
 * Shows a note in a plain text window and reports back whether the user saved or cancelled.
 * loadWindow builds the window from the values set before; each edit is then compared with
 * m_parmNotes, and the result in m_toSave decides whether saveNotes does anything. The Save button
 * and the close box both end in saveNotes, which fills m_retNotes before it calls the delegate.
 * m_closing separates a close by the program from one by the user, so that a note is not reported
 * twice.
 */
#include "person/NotesWindowController.h"

#include "core/GlobalLoc.h"
#include "core/TextUtils.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "person/NotesWindowDelegate.h"
#include "controls/SCScroller.h"
#include "controls/SCTextViewCP.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr double scrollerWidth = 15;
constexpr qint64 newPersonMode = 1;

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

QPushButton *toolbarButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setToolTip(title);
    button->setMinimumHeight(32);
    return button;
}

} // namespace

NotesWindowController::NotesWindowController(QObject *parent)
    : TextWindowController(parent)
{
}

NotesWindowController::~NotesWindowController()
{
    // The tool box is cleared only if it still refers to this window, so the entry of another
    // editor survives. This must happen before the window is deleted.
    if (m_toolBox && m_window && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
    delete m_window;
}

void NotesWindowController::loadWindow()
{
    m_window = new QMainWindow;
    m_windowObject = m_window;
    m_window->setWindowTitle(localized("person-notes"));
    m_window->installEventFilter(this);
    if (m_toolBox)
        m_toolBox->setNotesWindow(m_window);

    auto *toolBar = new QToolBar(m_window);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // Disables the action with which a tool bar's context menu would hide it, and with it Cancel
    // and Save.
    toolBar->toggleViewAction()->setEnabled(false);
    m_buttonCancel = toolbarButton(GlobalLoc::text(QStringLiteral("Cancel")), toolBar);
    const bool newPerson = m_parmMode == newPersonMode;
    m_buttonSave = toolbarButton(newPerson ? localized("Done") : localized("Save"), toolBar);
    m_buttonSave->setEnabled(false);
    auto *space = new QWidget(toolBar);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(m_buttonCancel);
    toolBar->addWidget(space);
    toolBar->addWidget(m_buttonSave);
    m_window->addToolBar(toolBar);
    connect(m_buttonCancel, &QPushButton::clicked, this, &NotesWindowController::buttonCancelPressed);
    connect(m_buttonSave, &QPushButton::clicked, this, &NotesWindowController::buttonSavePressed);

    auto *content = new QWidget(m_window);
    m_window->setCentralWidget(content);
    makeTextView(content);
    // The text is set before textChanged is connected, so filling the view does not count as an
    // edit.
    m_textView->setPlainText(m_parmNotes);
    connect(m_textView, &QTextEdit::textChanged, this, &NotesWindowController::textDidChange);
    m_notesHolder = content;
    content->installEventFilter(this);

    m_retNotes = m_parmNotes;
    m_toSave = false;
    m_window->resize(460, 300);
    arrangeText();
    // Moves and resizes count from the next turn on, once the window has
    // been placed.
    QTimer::singleShot(0, this, [this] { m_observing = true; });
}

void NotesWindowController::close()
{
    if (!m_window)
        return;
    // Closing sends a close event through the event filter; the flag makes windowWillClose ignore
    // it.
    m_closing = true;
    m_window->close();
    m_closing = false;
    if (m_toolBox && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
}

void NotesWindowController::textDidChange()
{
    // The comparison is with the original text, so typing a letter and removing it again disables
    // Save.
    const bool changed = m_textView->toPlainText() != m_parmNotes;
    if (changed != m_toSave) {
        m_toSave = changed;
        m_buttonSave->setEnabled(m_toSave);
    }
    updateScrollerRight();
}

void NotesWindowController::saveNotes()
{
    if (!m_toSave)
        return;
    // The result must be stored before the call, since the delegate reads retNotes when it hears
    // the word. m_toSave stays set afterwards; m_closing is what keeps a following close() from
    // saving again.
    m_retNotes = TextUtils::truncate(m_textView->toPlainText());
    if (m_parmDelegate)
        m_parmDelegate->controlBack(QStringLiteral("changeNotes"));
}

void NotesWindowController::buttonSavePressed()
{
    saveNotes();
}

void NotesWindowController::buttonCancelPressed()
{
    // Cleared before the report, so that a later close finds nothing to save.
    m_toSave = false;
    if (m_parmDelegate)
        m_parmDelegate->controlBack(QStringLiteral("cancelNotes"));
}

void NotesWindowController::cancel()
{
    if (!m_toSave)
        close();
}

void NotesWindowController::windowWillClose()
{
    // The controller's own close() comes from the opener, which has taken
    // the result already.
    if (m_closing)
        return;
    // The delegate may call close() while it handles the saved note; the flag keeps a nested close
    // event from saving a second time.
    m_closing = true;
    saveNotes();
    m_closing = false;
    if (m_toolBox && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
}

// A content area of 460 by 260 gives a text view of 442 by 242 at (7, 7). The scroller starts at 7
// + 442 - 4 = 445 and, being 15 wide, ends at the right edge, 460.
void NotesWindowController::arrangeText()
{
    if (!m_textView)
        return;
    const QSize size = m_textView->parentWidget()->size();
    const QRect scroll(7, 7, size.width() - 18, size.height() - 18);
    m_textView->setGeometry(scroll);
    m_scrollerVerticalRight->setFrame(
        QRectF(scroll.x() + scroll.width() - 4, scroll.y(), scrollerWidth, scroll.height()));
    updateScrollerRight();
}

bool NotesWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_windowObject) {
        // The close event is noted but not consumed, so the window still closes. Other window
        // events stop here only if windowEvent answers true.
        if (event->type() == QEvent::Close)
            windowWillClose();
        else if (windowEvent(event))
            return true;
    } else if (watched == m_notesHolder && event->type() == QEvent::Resize) {
        arrangeText();
    }
    return QObject::eventFilter(watched, event);
}
