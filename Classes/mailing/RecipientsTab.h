#pragma once

#include "mailing/MailingSplit.h"
#include "mailing/RecipientLists.h"

#include <QObject>

#include <functional>

class MailingStore;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;
class TableMailingObj;
class TableRecipientsController;
class ToolBox;

// The recipients tab of the mailing window: the reviewed recipients as To,
// Cc and Bcc lists, the split into e-mails of at most N recipients, all as
// Bcc, and the addresses page by page (one page per e-mail).
class RecipientsTab : public QObject
{
    Q_OBJECT
public:
    RecipientsTab(ToolBox &toolBox, MailingStore &store, TableMailingObj &mailing, QWidget *page);

    // Rebuilds the lists from the stored recipients of the mailing.
    void createRecipientArrays();
    const RecipientLists &lists() const { return m_lists; }
    MailingSplit::Settings splitSettings() const;
    qint64 numberOfEmails() const;
    qint64 totalExistingRecipients() const { return m_lists.total(); }
    qint64 existingRecipients() const { return m_lists.longest(); }
    qint64 currentPage() const { return m_currentPage; }
    // 0 To, 1 Cc, 2 Bcc.
    qint64 currentSentType() const { return m_currentSentType; }

    // Called when the tab is shown.
    void showTab4();
    // Told whenever the number of e-mails changed.
    void setNumberOfEmailsChanged(std::function<void(qint64)> changed) { m_numberOfEmailsChanged = std::move(changed); }
    void setHelpPressed(std::function<void()> pressed) { m_helpPressed = std::move(pressed); }

    // Controls, for the window's layout and for tests.
    QPushButton *sendTypeButton(int index) const;
    QToolButton *previousPageButton() const { return m_previous; }
    QToolButton *nextPageButton() const { return m_next; }
    QLabel *pageText() const { return m_pageText; }
    QCheckBox *splitSwitch() const { return m_split; }
    QSlider *maxSlider() const { return m_slider; }
    QLabel *maxText() const { return m_maxText; }
    QCheckBox *allBccSwitch() const { return m_allBcc; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *duplicatesText() const { return m_duplicates; }
    TableRecipientsController *table() const { return m_table; }

    void pageScrollChanged(int segment);
    void sendTypeChanged(int type);
    void switchSplitChanged(bool on);
    void sliderMaxRecipientsChanged(int position);
    void switchAllBccChanged(bool on);
    void buttonCopyPressed();

private:
    void buildControls(QWidget *page);
    void handleSegControlSendType();
    void handleRecipientTable();
    void splitChanged();
    void applySliderState();
    qint64 counted() const;
    MailingSplit::Shown shownList() const;

    ToolBox &m_toolBox;
    MailingStore &m_store;
    TableMailingObj &m_mailing;
    RecipientLists m_lists;
    qint64 m_currentPage = 1;
    qint64 m_currentSentType = 0;
    qint64 m_lastNumberOfEmails = -1;
    bool m_updating = false;

    QButtonGroup *m_sendTypes = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_pageText = nullptr;
    QPushButton *m_helpCcBcc = nullptr;
    QPushButton *m_copy = nullptr;
    QCheckBox *m_split = nullptr;
    QLabel *m_maxLabel = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_maxText = nullptr;
    QCheckBox *m_allBcc = nullptr;
    QLabel *m_duplicates = nullptr;
    TableRecipientsController *m_table = nullptr;
    std::function<void(qint64)> m_numberOfEmailsChanged;
    std::function<void()> m_helpPressed;
};
