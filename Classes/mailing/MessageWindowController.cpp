/*
 * Runs the message composer: one message shown either in a text view or in a web-based HTML
 * editor, with the text view standing in when the editor is unavailable. Both views report
 * changes, which are compared with the mailing record to decide whether there is something to
 * save. Saving writes the database row first, then the record, then calls back to the opener. Each
 * way of closing ends in the window's close event, where pending text is saved and a failed save
 * keeps the window open.
 */
#include "mailing/MessageWindowController.h"

#include "core/Database.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "mailing/MessageText.h"
#include "mailing/MessageToolBarController.h"
#include "mailing/TableMailingObj.h"
#include "controls/SCScroller.h"
#include "controls/SCTextViewCP.h"
#include "ui/GeometryText.h"
#include "ui/WindowPlacement.h"
#include "web/CKEditor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <optional>

#include <sqlite3.h>

namespace {

constexpr double scrollerWidth = 15;

// Writes text and flag in one statement, every value bound. Returns the
// connection's message on failure, nothing on success.
std::optional<QString> writeMessage(sqlite3 *db, qint64 runNr, const QString &message, bool isHtml)
{
    if (!db)
        return QStringLiteral("no database");
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "update tableMailing set message=?, isHtml=? where nrrun=?", -1, &statement,
                                nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray text = message.toUtf8();
        // The length is in UTF-8 bytes, not characters: "ä" counts two. SQLITE_TRANSIENT makes
        // SQLite take its own copy, since the byte array ends with this block while the statement
        // still lives.
        sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, isHtml ? 1 : 0);
        sqlite3_bind_int64(statement, 3, runNr);
        rc = sqlite3_step(statement);
    }
    std::optional<QString> failure;
    // A failed prepare arrives here too, as its code is not SQLITE_DONE. The message is read
    // before finalize, while it still belongs to this failure.
    if (rc != SQLITE_DONE) {
        failure = QString::fromUtf8(sqlite3_errmsg(db));
        Database::reportFailure(QStringLiteral("update table mailing failed: %s"), db);
    }
    sqlite3_finalize(statement);
    return failure;
}

} // namespace

MessageWindowController::MessageWindowController(QObject *parent)
    : TextWindowController(parent)
{
    m_messageToolBarController = new MessageToolBarController(this);
}

MessageWindowController::~MessageWindowController()
{
    // Unregisters only its own window; another one may have taken the place in the tool box since.
    if (m_toolBox && m_window && m_toolBox->messageWindow() == m_window)
        m_toolBox->setMessageWindow(nullptr);
    // The window's widgets go before it and must not reach this controller
    // on their way out.
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWidget *content = m_window->centralWidget())
            content->removeEventFilter(this);
    }
    delete m_window;
}

void MessageWindowController::loadWindow()
{
    m_window = new QMainWindow;
    m_window->setWindowTitle(GlobalLoc::localized(QStringLiteral("compose-message")));
    m_window->installEventFilter(this);
    if (m_toolBox)
        m_toolBox->setMessageWindow(m_window);

    m_messageToolBarController->setToolBox(m_toolBox);
    m_messageToolBarController->install(m_window);
    connect(m_messageToolBarController, &MessageToolBarController::buttonCancelPressed, this,
            &MessageWindowController::buttonCancelPressed);
    connect(m_messageToolBarController, &MessageToolBarController::buttonHtmlPressed, this,
            &MessageWindowController::buttonHtmlPressed);
    connect(m_messageToolBarController, &MessageToolBarController::buttonSavePressed, this,
            &MessageWindowController::buttonSavePressed);

    auto *content = new QWidget(m_window);
    m_window->setCentralWidget(content);
    makeTextView(content);
    if (m_toolBox) {
        QPalette palette = m_textView->palette();
        palette.setColor(QPalette::Text, m_toolBox->textColorDefault());
        m_textView->setPalette(palette);
    }

    m_editor = new CKEditor(content);
    m_editor->setEditorDelegate(this);
    m_editorNotice = new QLabel(GlobalLoc::localized(QStringLiteral("compose-editor-unavailable")), content);
    m_editorNotice->setObjectName(QStringLiteral("editorUnavailableNotice"));
    m_editorNotice->setWordWrap(true);
    m_editorNotice->hide();
    content->installEventFilter(this);

    // Mode and text are taken from the record before textChanged is connected, so loading does not
    // count as an edit.
    m_htmlMode = m_tableMailingObj && m_tableMailingObj->isHtml();
    const QString stored = m_tableMailingObj ? m_tableMailingObj->message() : QString();
    m_textView->setPlainText(stored);
    // Kept for the editor, which takes its content only once it reports ready.
    m_editorPending = stored;
    connect(m_textView, &QTextEdit::textChanged, this, &MessageWindowController::textDidChange);
    m_toSave = false;
    m_window->resize(560, 420);
    arrangeText();
    QTimer::singleShot(0, this, [this] { m_observing = true; });
    m_messageToolBarController->setButtonHtmlOn(m_htmlMode);
    showMode();
    // Started last, when the pending text and the mode are in place for its callbacks. If it is
    // already known to be unavailable, the fallback is run here directly.
    m_editor->replaceEditor();
    if (m_editor->isUnavailable())
        editorUnavailable(m_editor);
}

QWidget *MessageWindowController::editWidget() const
{
    if (editorShown())
        return m_editor;
    return m_textView;
}

void MessageWindowController::close()
{
    // The return value of the window's close tells whether the close event was accepted, that is,
    // whether windowWillClose let it go.
    if (!m_window || !m_window->isVisible())
        return;
    // A window whose text could not be saved stays open, and registered.
    if (m_window->close() && m_toolBox && m_toolBox->messageWindow() == m_window)
        m_toolBox->setMessageWindow(nullptr);
}

bool MessageWindowController::editorShown() const
{
    return m_htmlMode && !m_editor->isUnavailable();
}

QString MessageWindowController::currentMessage() const
{
    // Without the editor an HTML message is edited as its source, in the
    // text view.
    if (!editorShown())
        return m_textView->toPlainText();
    // Until the editor is ready it holds nothing it could report: what it
    // was given stands for its content, so a save never stores an empty
    // page in place of the message.
    const QString data = m_editor->isInstanceReady() ? m_editor->data() : m_editorPending;
    return MessageText::storedFromEditor(data);
}

QString MessageWindowController::storedMessage() const
{
    return m_tableMailingObj ? m_tableMailingObj->message() : QString();
}

bool MessageWindowController::storedIsHtml() const
{
    return m_tableMailingObj && m_tableMailingObj->isHtml();
}

void MessageWindowController::setToSave(bool toSave)
{
    // Sets flag and button together so they cannot disagree; windowWillClose relies on the flag to
    // decide whether to save.
    m_toSave = toSave;
    m_messageToolBarController->enableButtonSave(m_toSave);
}

void MessageWindowController::textDidChange()
{
    // Text set by setPlainText is not an edit by the user.
    if (m_settingText)
        return;
    // HTML source typed in place of the missing editor is the editor's
    // change.
    if (m_htmlMode) {
        m_hasLastNonHtmlString = false;
        m_lastNonHtmlString.clear();
    }
    // Compared with the stored text rather than just set: typing a letter and deleting it again
    // disables Save.
    setToSave(m_textView->toPlainText() != storedMessage());
    updateScrollerRight();
}

void MessageWindowController::editorDidChangeData(CKEditor *, const QString &data)
{
    // The remembered plain text no longer matches what the editor holds, so a switch back must
    // convert the editor's content instead. This happens in either mode, while Save is touched
    // only in HTML mode.
    m_hasLastNonHtmlString = false;
    m_lastNonHtmlString.clear();
    if (!m_htmlMode)
        return;
    setToSave(MessageText::storedFromEditor(data) != storedMessage());
}

void MessageWindowController::instanceReadyInEditor(CKEditor *)
{
    // Hands over whatever was pending last, including text from a switch made while the editor was
    // still loading.
    if (m_htmlMode)
        m_editor->setData(m_editorPending);
}

void MessageWindowController::editorUnavailable(CKEditor *)
{
    // What the editor was to show goes to the text view, as HTML source, so
    // nothing typed or stored is out of sight; a notice says why.
    if (m_htmlMode)
        setPlainText(m_editorPending);
    showMode();
}

void MessageWindowController::handEditor(const QString &html)
{
    // Remembered before it is handed on, as currentMessage answers with it until the editor is
    // ready.
    m_editorPending = html;
    if (m_editor->isUnavailable())
        setPlainText(html);
    else
        m_editor->setData(html);
}

void MessageWindowController::setPlainText(const QString &text)
{
    // Qt emits textChanged during the call itself, so the flag around it is enough to keep
    // textDidChange out.
    m_settingText = true;
    m_textView->setPlainText(text);
    m_settingText = false;
}

void MessageWindowController::buttonHtmlPressed(bool on)
{
    // A click has already flipped the checkable button, so it is set back to the mode really in
    // force.
    if (!m_window || on == m_htmlMode) {
        m_messageToolBarController->setButtonHtmlOn(m_htmlMode);
        return;
    }
    m_htmlMode = on;
    if (m_htmlMode) {
        const QString text = m_textView->toPlainText();
        const MessageText::EditorInput input = MessageText::htmlForEditor(text);
        // Remembering makes an untouched round trip exact: "a & b" goes to the editor as "a &amp;
        // b" and comes back as "a & b", not as HTML source.
        m_hasLastNonHtmlString = input.remember;
        m_lastNonHtmlString = input.remember ? text : QString();
        handEditor(input.html);
    } else {
        QString text;
        // The sources are tried in order: the remembered plain text, the source in the text view
        // when there is no editor, the editor's content when it has unsaved changes, and otherwise
        // the stored message unchanged.
        if (m_hasLastNonHtmlString)
            text = m_lastNonHtmlString;
        else if (m_editor->isUnavailable())
            text = m_textView->toPlainText();
        else if (m_toSave)
            text = MessageText::plainFromEditor(m_editor->isInstanceReady() ? m_editor->data() : m_editorPending);
        else
            text = storedMessage();
        setPlainText(text);
    }
    showMode();
    m_messageToolBarController->setButtonHtmlOn(m_htmlMode);
    // A switch alone changes no text: with the text as stored there is
    // nothing to save, in either mode.
    setToSave(currentMessage() != storedMessage());
}

void MessageWindowController::showMode()
{
    const bool editor = editorShown();
    m_editor->setVisible(editor);
    m_textView->setVisible(!editor);
    m_editorNotice->setVisible(m_htmlMode && m_editor->isUnavailable());
    // Runs after the notice was shown or hidden, because the layout leaves room for it only when
    // it is not hidden.
    arrangeText();
    if (editor)
        m_scrollerVerticalRight->setVisible(false);
    else
        updateScrollerRight();
}

bool MessageWindowController::updateMessage()
{
    // Without a record there is nothing to write; true lets the window close.
    if (!m_tableMailingObj)
        return true;
    // The text decides: a mode switched without a change of text writes
    // nothing (the stored mode stays with the stored text).
    const QString message = currentMessage();
    if (message == m_tableMailingObj->message())
        return true;
    const std::optional<QString> failure =
        writeMessage(m_toolBox ? m_toolBox->database() : nullptr, m_tableMailingObj->runNr(), message, m_htmlMode);
    if (failure) {
        // The record keeps what the row holds; the text stays in the window.
        if (m_toolBox && m_window)
            m_toolBox->alertTitleMessageWindow(
                GlobalLoc::localized(QStringLiteral("Error")),
                GlobalLoc::localized(QStringLiteral("compose-save-failed")).arg(*failure), m_window);
        return false;
    }
    // The record follows only after the row was written. The callback comes last, so whoever it
    // informs finds the new text in the record.
    m_tableMailingObj->setIsHtml(m_htmlMode);
    m_tableMailingObj->setMessage(message);
    setToSave(false);
    if (m_parmControlBack)
        m_parmControlBack(QStringLiteral("messageSaved"));
    return true;
}

void MessageWindowController::buttonCancelPressed()
{
    // Must come before the close: the flag still set would make windowWillClose save the very text
    // being discarded.
    setToSave(false);
    close();
}

void MessageWindowController::buttonSavePressed()
{
    // After a successful save the flag is off, so the close does not write again. After a failed
    // one the window stays with its text.
    if (updateMessage())
        close();
}

void MessageWindowController::cancel()
{
    // Unlike the Cancel button this never discards: with unsaved changes it does nothing.
    if (!m_toSave)
        close();
}

bool MessageWindowController::windowWillClose()
{
    // A close arriving while the save below is running, for example from its callback, passes
    // without starting a second save.
    if (m_closing)
        return true;
    m_closing = true;
    const bool saved = !m_toSave || updateMessage();
    m_closing = false;
    if (saved && m_toolBox && m_toolBox->messageWindow() == m_window)
        m_toolBox->setMessageWindow(nullptr);
    return saved;
}

void MessageWindowController::arrangeText()
{
    if (!m_textView)
        return;
    const QSize size = m_textView->parentWidget()->size();
    // For a content 560 wide the text view runs from 7 to 549 and the scroller, starting 4 inside
    // it at 545 with a width of 15, ends at 560, the right edge.
    QRect scroll(7, 7, size.width() - 18, size.height() - 18);
    // Asks isHidden, not isVisible, which would be false as long as the window itself is not
    // shown.
    if (m_editorNotice && !m_editorNotice->isHidden()) {
        const int noticeHeight = m_editorNotice->heightForWidth(scroll.width());
        m_editorNotice->setGeometry(scroll.x(), scroll.y(), scroll.width(), noticeHeight);
        // Only the top moves: a notice 32 high puts the text at 7 + 32 + 6 = 45 and makes it 38
        // lower in height, with the same bottom edge.
        scroll.adjust(0, noticeHeight + 6, 0, 0);
    }
    m_textView->setGeometry(scroll);
    m_editor->setGeometry(QRect(7, 7, size.width() - 14, size.height() - 14));
    m_scrollerVerticalRight->setFrame(
        QRectF(scroll.x() + scroll.width() - 4, scroll.y(), scrollerWidth, scroll.height()));
    if (!editorShown())
        updateScrollerRight();
}

bool MessageWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Close:
            // Returning true keeps the event from the window, and the ignored event makes
            // QMainWindow's close return false, which close() reads as still open.
            if (!windowWillClose()) {
                // Nothing is lost: the window stays with the unsaved text.
                event->ignore();
                return true;
            }
            Q_EMIT windowClosed();
            break;
        default:
            if (windowEvent(event))
                return true;
            break;
        }
    } else if (m_textView && watched == m_textView->parentWidget() && event->type() == QEvent::Resize) {
        // The content's size is followed, not the window's, since the toolbar takes part of the
        // window's height.
        arrangeText();
    }
    return QObject::eventFilter(watched, event);
}
