#pragma once

#include "mailing/MailingWindowController.h"
#include "mailing/TableMailingObj.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DispatchController;
class MailingStore;
class MessageTab;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;
class RecipientsTab;
class TableNamesController;

// The five-tab mailing window: stored mailings, groups and labels, what
// happens next, recipients and their split, and the message with sending.
// Continue on the first three tabs starts the recipient review in the
// contact list; the review's footer opens the window again on tab 4.
//
// One controller per open window; it deletes itself when its window closes.
class MailingWindowControllerImpl : public QObject, public MailingWindowController
{
    Q_OBJECT
public:
    explicit MailingWindowControllerImpl(QObject *parent = nullptr);
    ~MailingWindowControllerImpl() override;

    // Closes an open mailing window, makes a new one, shows it and calls
    // callForTab: what the contact list does for the mailing command (tab 1)
    // and for the review footer's Continue (tab 4).
    static MailingWindowControllerImpl *openWithTab(ToolBox *toolBox, qint64 tab);

    void setToolBox(ToolBox *toolBox) override;
    QWidget *window() const override;
    void showWindow() override;
    void close() override;
    void callForTab(qint64 tab) override;
    void controlBackWithValue(const QString &word, const QString &value) override;
    void controlBack(const QString &word) override;
    void refreshTab5() override;
    void resetWindowPos() override;

    // The mailing being prepared; the dialogs opened from the window change
    // it in place.
    TableMailingObj &tableMailingObj() { return m_mailing; }
    QString tabCurrent() const { return m_tabCurrent; }
    TableNamesController *tableNamesController() const { return m_tableNames; }
    RecipientsTab *recipientsTab() const { return m_recipients; }
    MessageTab *messageTab() const { return m_message; }
    DispatchController *dispatch() const { return m_dispatch; }
    QPushButton *buttonContinue() const { return m_continue; }
    QTextEdit *textViewGroups() const { return m_textGroups; }
    QTextEdit *textViewAoN() const { return m_textAoN; }
    QPushButton *buttonGroupsEdit() const { return m_groupsEdit; }
    QPushButton *buttonAonEdit() const { return m_aonEdit; }

    // The tab changes: each records its tab and re-evaluates the buttons.
    void showTab1();
    void showTab2();
    void showTab3();
    void showTab4();
    void showTab5();

    void didChangeMailingList();
    void loadMailingAndFill();
    void loadMailingFromDb();
    void enableDisableTab();
    // While attachments or photos are imported, the groups and labels Edit
    // buttons and Continue are off (the message tab's own Edit buttons too).
    void enableMailingButtons(bool enable);
    void handleButtonContinue();
    void setFilterGroups();
    void fillTextViewGroups();
    void fillTextViewAoN();
    void buttonGroupsEditPressed();
    void buttonAonEditPressed();
    void buttonContinuePressed();
    void buttonHelpPressed(int tag);
    // Escape: cancels the naming of a mailing, else closes the window.
    void cancel();

    // "compose-email" for one e-mail, "compose-emails" for any other count.
    static QString textEmail(qint64 count);
    static QString stringWithoutQuestionMark(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildTab1();
    QWidget *buildTab2();
    QWidget *buildTab3();
    QWidget *buildTab4();
    QWidget *buildTab5();
    void tabChanged(int index);
    void windowWillClose();
    void storePlace();
    void placeWindow();
    bool mailingIsUsable() const;

    ToolBox *m_toolBox = nullptr;
    std::unique_ptr<MailingStore> m_store;
    TableMailingObj m_mailing;
    QString m_tabCurrent = QStringLiteral("tab1");
    bool m_checkAoN = false;
    bool m_closing = false;

    QPointer<QWidget> m_window;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_help = nullptr;
    TableNamesController *m_tableNames = nullptr;
    QTextEdit *m_textGroups = nullptr;
    QTextEdit *m_textAoN = nullptr;
    QPushButton *m_groupsEdit = nullptr;
    QPushButton *m_aonEdit = nullptr;
    QLabel *m_labelProcess = nullptr;
    RecipientsTab *m_recipients = nullptr;
    MessageTab *m_message = nullptr;
    DispatchController *m_dispatch = nullptr;
};
