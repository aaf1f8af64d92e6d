#pragma once

#include "mailing/RecipientReviewHost.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ContactList;
class ContactListModel;
class QThread;
class QTimer;
class RecipientReview;
class TableMailingObj;
class ToolBox;

// Mailing mode of the contact list: the review run that matches the stored
// recipients of the selected mailing to the listed contacts (on a worker
// that hands every step that reads or changes records, and every write, to
// the main thread), then the list with a switch per row, the not-found
// recipients in section 0, the header bar with the mailing's name and the
// footer with the counts; and the user's work on the recipients: switching
// them in and out, the detail pane's result words, the automatic choice
// and deleting not-found recipients. Every change is stored at once by the
// review.
//
// The records stay the list's: the review reaches them through this
// object (RecipientReviewHost) only on the main thread, never keeping a
// pointer across steps, since the list's records may be replaced between
// them.
class MailingReviewMode : public QObject, public RecipientReviewHost
{
    Q_OBJECT
public:
    MailingReviewMode(ToolBox &toolBox, ContactList &list, QObject *parent = nullptr);
    ~MailingReviewMode() override;

    // The lookup entries of the cached contacts; none leaves the review
    // without the search by address.
    std::function<QList<AonObj>()> aonSource;

    // "mailingStarted": a run is launched as soon as no load or filter run
    // stands in its way; requests meanwhile are served by that run.
    void mailingStarted();
    void mailingLaunch();
    bool isRunning() const;
    QTimer *timerMailingLaunch() const { return m_timerMailingLaunch; }
    // Cancels a running review (it ends as failed, mailing mode off).
    void cancel();
    // Done: mailing mode ends, the not-found section empties.
    void done();

    RecipientReview &review() const { return *m_review; }
    const TableMailingObj &mailing() const;

    // A row switch showing `shownOn` was pressed at a full-list place.
    void switchChanged(qint64 allSection, qint64 allRow, bool shownOn);
    // The detail pane's result words about the person it shows.
    void controlBack(const QString &word);
    // Removes a not-found recipient (the caller asked the user).
    void deleteNotFoundPerson(const QString &placeholderId);
    // Back to the automatic choice of the person's addresses.
    void actionMenuAutomatic(const QString &personId);
    // Whether the row of a person offers "person-automatic".
    bool offersAutomatic(const PersonObj &person) const;
    void determineNfExisting();
    // The footer's texts and Continue from the counters.
    void labelTextAndSize();

    // All on (true) or all off: asks, then switches every shown row whose
    // switch differs, on a worker that hands those rows to the main thread
    // in batches; the whole run is one transaction. Refused while a run of
    // either kind works.
    void buttonOnOffPressed(bool allOn);
    void handleAssignAll(bool allOn);
    bool assignAllBusy() const;
    void cancelAssignAll();
    // Rows of the last run whose change was stored.
    qint64 counterAssignedAll() const { return m_counterAssignedAll; }
    // Rows walked between two hand-overs to the main thread.
    static constexpr qsizetype assignAllBatch = 100;

    // RecipientReviewHost.
    PersonObj *personWithId(const QString &personId) override;
    QList<PersonObj *> listedPersons() override;
    QList<AonObj> aonEntries() const override;

Q_SIGNALS:
    // A review run ended; in mailing mode on success.
    void runEnded(bool success);
    // An all-on or all-off run ended; false when it failed or was cancelled.
    void assignAllEnded(bool success);

private:
    void startThread();
    void reviewThread(const std::shared_ptr<std::atomic<bool>> &cancel);
    void progressMailingStart();
    void progressMailingStop(bool success);
    void loadEnded(bool published);
    void storeFailedAlert();
    PersonObj *notFoundPerson(const QString &placeholderId, qsizetype *row = nullptr);
    ContactListModel &model() const;

    // A shown row as the all-on/all-off run found it.
    struct SwitchRow
    {
        qint32 section = 0;
        qint32 row = 0;
        QString personId;
        bool on = false;
    };
    QList<SwitchRow> shownSwitchRows() const;
    PersonObj *personOfSwitchRow(const SwitchRow &row) const;
    void assignAllThread(bool on, const std::shared_ptr<std::atomic<bool>> &cancel);
    void assignAllRows(const QList<SwitchRow> &rows, bool on);
    void finishAssignAll(bool cancelled);
    void progressAssignStart(qint64 rows);
    void progressAssignStop();
    QString assignAllTitle() const;
    QString modifiedText() const;
    // "Successful", "cancelled" or "Failed!" with the rows stored so far.
    QString resultText(const char *resultKey) const;

    ToolBox &m_toolBox;
    ContactList &m_list;
    std::unique_ptr<RecipientReview> m_review;
    QTimer *m_timerMailingLaunch = nullptr;
    QPointer<QThread> m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::atomic<bool> m_stopping{false};
    // A load published a new list while a run worked on the old one.
    bool m_rerun = false;
    // The person shown in the detail pane before the run; shown again after.
    QString m_displayedPerson;
    // Identifier -> position of the list's records, for the list generation
    // it was built from.
    QHash<QString, qint32> m_positions;
    quint64 m_positionsGeneration = ~quint64(0);

    QPointer<QThread> m_threadAssignAll;
    std::shared_ptr<std::atomic<bool>> m_cancelAssignAll;
    // Main thread only: a run works, its transaction is open, the list it
    // walks, what it stored and whether it failed.
    bool m_assignAllRunning = false;
    bool m_assignAllTransactionOpen = false;
    quint64 m_assignAllGeneration = 0;
    qint64 m_counterAssignedAll = 0;
    bool m_assignAllFailed = false;
};
