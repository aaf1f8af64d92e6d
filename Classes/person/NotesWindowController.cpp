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

const QPointF defaultOffset(480, 85);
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
    : QObject(parent)
{
}

NotesWindowController::~NotesWindowController()
{
    if (m_toolBox && m_window && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
    delete m_window;
}

QMainWindow *NotesWindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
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
    m_textViewNotes = new SCTextViewCP(content);
    // A note is plain text: pasted formatting is dropped, nothing is read as
    // markup.
    m_textViewNotes->setAcceptRichText(false);
    m_textViewNotes->setTabChangesFocus(false);
    m_textViewNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textViewNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = m_textViewNotes->font();
    font.setPointSize(14);
    m_textViewNotes->setFont(font);
    m_textViewNotes->setPlainText(m_parmNotes);
    if (m_toolBox && m_toolBox->language() == QLatin1String("ar")) {
        QTextOption option = m_textViewNotes->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        m_textViewNotes->document()->setDefaultTextOption(option);
    }
    m_scrollerVerticalRight = new SCScroller(QRectF(), content);
    m_scrollerVerticalRight->viewBackAlways()->setParent(content);
    m_scrollerVerticalRight->raise();
    connect(m_scrollerVerticalRight, &SCScroller::scrollerAction, this,
            &NotesWindowController::scrollerVerticalRightChanged);
    QScrollBar *own = m_textViewNotes->verticalScrollBar();
    connect(own, &QScrollBar::valueChanged, this, &NotesWindowController::updateScrollerRight);
    connect(own, &QScrollBar::rangeChanged, this, &NotesWindowController::updateScrollerRight);
    connect(m_textViewNotes, &QTextEdit::textChanged, this, &NotesWindowController::textDidChange);
    m_notesHolder = content;
    content->installEventFilter(this);

    m_retNotes = m_parmNotes;
    m_toSave = false;
    m_window->resize(460, 300);
    arrangeNotes();
    // Moves and resizes count from the next turn on, once the window has
    // been placed.
    QTimer::singleShot(0, this, [this] { m_observing = true; });
}

void NotesWindowController::showWindow()
{
    window()->show();
    m_window->raise();
    m_window->activateWindow();
    m_textViewNotes->setFocus();
}

void NotesWindowController::windowSizeAndPos()
{
    QMainWindow *w = window();
    if (!m_toolBox)
        return;
    const QString point = ToolBox::placeKey(pointKey);
    const bool wasObserving = m_observing;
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
    arrangeNotes();
}

void NotesWindowController::resetWindowPos()
{
    if (!m_toolBox || !m_window)
        return;
    if (!m_toolBox->restoreWindowPlace(m_window, ToolBox::placeKey(pointKey)))
        saveWindowPosition();
}

void NotesWindowController::close()
{
    if (!m_window)
        return;
    m_closing = true;
    m_window->close();
    m_closing = false;
    if (m_toolBox && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
}

void NotesWindowController::textDidChange()
{
    const bool changed = m_textViewNotes->toPlainText() != m_parmNotes;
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
    m_retNotes = TextUtils::truncate(m_textViewNotes->toPlainText());
    if (m_parmDelegate)
        m_parmDelegate->controlBack(QStringLiteral("changeNotes"));
}

void NotesWindowController::buttonSavePressed()
{
    saveNotes();
}

void NotesWindowController::buttonCancelPressed()
{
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
    m_closing = true;
    saveNotes();
    m_closing = false;
    if (m_toolBox && m_toolBox->notesWindow() == m_window)
        m_toolBox->setNotesWindow(nullptr);
}

void NotesWindowController::arrangeNotes()
{
    if (!m_textViewNotes)
        return;
    const QSize size = m_textViewNotes->parentWidget()->size();
    const QRect scroll(7, 7, size.width() - 18, size.height() - 18);
    m_textViewNotes->setGeometry(scroll);
    m_scrollerVerticalRight->setFrame(
        QRectF(scroll.x() + scroll.width() - 4, scroll.y(), scrollerWidth, scroll.height()));
    updateScrollerRight();
}

void NotesWindowController::updateScrollerRight()
{
    if (!m_textViewNotes || !m_scrollerVerticalRight)
        return;
    m_scrollerVerticalRight->followArea(m_textViewNotes);
}

void NotesWindowController::scrollerVerticalRightChanged()
{
    m_scrollerVerticalRight->scrollArea(m_textViewNotes);
}

void NotesWindowController::saveWindowPosition()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey));
}

void NotesWindowController::saveWindowSize()
{
    if (m_toolBox && m_window)
        m_toolBox->storeWindowPlace(m_window, ToolBox::placeKey(pointKey), ToolBox::placeKey(sizeKey));
}

bool NotesWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_windowObject) {
        switch (event->type()) {
        case QEvent::Close:
            windowWillClose();
            break;
        case QEvent::Move:
            if (m_observing && m_window->isVisible())
                saveWindowPosition();
            break;
        case QEvent::Resize:
            if (m_observing && m_window->isVisible())
                saveWindowSize();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                cancel();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_notesHolder && event->type() == QEvent::Resize) {
        arrangeNotes();
    }
    return QObject::eventFilter(watched, event);
}
