#pragma once

#include "mailing/TextWindowController.h"
#include "web/CKEditorDelegate.h"

#include <QString>

#include <functional>

class CKEditor;
class MessageToolBarController;
class QLabel;
class SCTextViewCP;
class TableMailingObj;

// The message composer: the one text a stored mailing sends, typed as plain
// text or edited as HTML in the editor view, with a switch that converts
// between the two. Saving writes the text and the HTML flag into the
// mailing's record and its tableMailing row, then reports "messageSaved" to
// the opener. Closing the window in any way but Cancel saves pending
// changes.
//
// The opener (the mailing window's message tab) calls, in this order:
// setToolBox, setTableMailingObj, setParmControlBack, showWindow,
// windowSizeAndPos. Before it opens another composer, attachments or photo
// window, changes tab, sends or closes, it calls close(), which saves
// pending changes, and then deletes the controller (deleteLater).
class MessageWindowController : public TextWindowController, public CKEditorDelegate
{
    Q_OBJECT
public:
    // The result word; the opener's receiver should hold the opener through
    // a QPointer when it may go first.
    using ControlBack = std::function<void(const QString &word)>;

    explicit MessageWindowController(QObject *parent = nullptr);
    ~MessageWindowController() override;

    // The opener's record, shared: a save changes its message and isHtml at
    // once. It must outlive this controller.
    void setTableMailingObj(TableMailingObj *mailing) { m_tableMailingObj = mailing; }
    void setParmControlBack(ControlBack controlBack) { m_parmControlBack = std::move(controlBack); }

    // Closes the window; pending changes are saved first.
    void close();

    // Toolbar actions.
    void buttonCancelPressed();
    void buttonHtmlPressed(bool on);
    void buttonSavePressed();
    // Escape: closes the window only without unsaved changes.
    void cancel() override;
    // The save. False only when the write failed (the user was told, and the
    // record and row keep the earlier message).
    bool updateMessage();

    bool toSave() const { return m_toSave; }
    bool htmlMode() const { return m_htmlMode; }
    QString lastNonHtmlString() const { return m_lastNonHtmlString; }
    bool hasLastNonHtmlString() const { return m_hasLastNonHtmlString; }

    // For tests and the opener's layout.
    CKEditor *editor() const { return m_editor; }
    SCTextViewCP *textView() const { return m_textView; }
    MessageToolBarController *toolBarController() const { return m_messageToolBarController; }

    // CKEditorDelegate
    void editorDidChangeData(CKEditor *editor, const QString &data) override;
    void instanceReadyInEditor(CKEditor *editor) override;
    void editorUnavailable(CKEditor *editor) override;
    // The notice shown in HTML mode while the editor is unavailable.
    QLabel *editorNotice() const { return m_editorNotice; }

Q_SIGNALS:
    // The window has closed (pending changes were saved); the controller is
    // no longer needed.
    void windowClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow() override;
    void textDidChange();
    void setToSave(bool toSave);
    void showMode();
    // The editor is what the user edits in: HTML mode with an editor that
    // can be shown. Otherwise the text view is.
    bool editorShown() const;
    bool textShown() const override { return !editorShown(); }
    QWidget *editWidget() const override;
    // The text as a save would store it, in the current mode.
    QString currentMessage() const;
    QString storedMessage() const;
    bool storedIsHtml() const;
    // Hands HTML to the editor and keeps it for the ready report.
    void handEditor(const QString &html);
    // Puts text into the plain view without counting it as typing.
    void setPlainText(const QString &text);
    void arrangeText() override;
    // False when pending changes could not be saved: the window then stays.
    bool windowWillClose();

    TableMailingObj *m_tableMailingObj = nullptr;
    ControlBack m_parmControlBack;
    MessageToolBarController *m_messageToolBarController = nullptr;
    bool m_toSave = false;
    bool m_htmlMode = false;
    QString m_lastNonHtmlString;
    bool m_hasLastNonHtmlString = false;
    // What the editor was last given: the stored message at first.
    QString m_editorPending;
    bool m_settingText = false;

    CKEditor *m_editor = nullptr;
    QLabel *m_editorNotice = nullptr;
};
