/*
 * Runs the contact list's mailing mode, in which stored recipients are matched to contacts and
 * switched on or off. A request starts a short timer that lets filter, load and switch runs clear;
 * then a worker thread walks through the review and hands its steps to the main thread one by one,
 * and a closing step turns the mode on or puts the list back. Single switches and the
 * all-on/all-off worker are accepted only in the mode and while neither kind of run is active. A
 * load that publishes new records has the matching done again.
 */
#include "list/MailingReviewMode.h"

#include "contacts/ContactRefresh.h"
#include "contacts/WorkerDrain.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/MainThread.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "list/ContactListSource.h"
#include "list/RightPaneSlot.h"
#include "list/StepProgressPanel.h"
#include "mailing/DetailViewController.h"
#include "mailing/MailingCounters.h"
#include "mailing/MailingObj.h"
#include "mailing/RecipientReview.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Launch attempts while a load or a filter run is in the way.
constexpr int launchTickMs = 100;
// How often the run looks whether a refresh writing the cache has paused.
constexpr int refreshPollMs = 200;
// The hint on mailing mode follows once the list has settled.
constexpr int tutorialDelayMs = 2000;

} // namespace

// m_cancel gets a flag at once, so that cancel() and the destructor can set it before the first
// run. m_cancelAssignAll has none until the first all-on/all-off run, hence the null tests around
// it.
MailingReviewMode::MailingReviewMode(ToolBox &toolBox, ContactList &list, QObject *parent)
    : QObject(parent),
      m_toolBox(toolBox),
      m_list(list),
      m_review(std::make_unique<RecipientReview>(toolBox)),
      m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    connect(&list.model(), &ContactListModel::loadEnded, this, &MailingReviewMode::loadEnded);
}

MailingReviewMode::~MailingReviewMode()
{
    // Set before the two drains below: both workers test it before and after each step they hand
    // to the main thread, and return without handing over another.
    m_stopping.store(true);
    m_cancel->store(true);
    if (m_cancelAssignAll)
        m_cancelAssignAll->store(true);
    delete m_timerMailingLaunch;
    WorkerDrain::finish(m_thread, this);
    WorkerDrain::finish(m_threadAssignAll, this);
    // A worker that returns because of m_stopping has no progressMailingStop() run for it, so the
    // flag that method would clear is cleared here, once the thread object is gone.
    if (m_thread.isNull())
        m_toolBox.setMailingThreadExecuting(false);
    // A run stopped halfway leaves no transaction open behind it.
    if (m_assignAllTransactionOpen) {
        // finishAssignAll() is skipped while stopping, so its closing pair is done here in the
        // same order: end the transaction, then tell the review whether that worked.
        m_review->endCallerTransaction(m_toolBox.transaction(QStringLiteral("end")));
        m_toolBox.setAssignAllMode(false);
    }
}

ContactListModel &MailingReviewMode::model() const
{
    return m_list.model();
}

bool MailingReviewMode::isRunning() const
{
    return m_toolBox.mailingThreadExecuting();
}

const TableMailingObj &MailingReviewMode::mailing() const
{
    return m_review->tableMailingObj();
}

// The run ----------------------------------------------------------------------------------

void MailingReviewMode::mailingStarted()
{
    if (m_list.closeWindows)
        m_list.closeWindows(false, false, false, true);
    RightPaneSlot &pane = m_list.rightPane();
    // The person shown now is shown again, as a recipient, after the run
    // (unless the run was asked for another one); a not-found recipient's
    // placeholder is made anew by the run.
    if (m_toolBox.mailingMode() && pane.showsDetail() && m_displayedPerson.isEmpty()
        && !pane.displayingPerson().startsWith(QLatin1Char('-')))
        m_displayedPerson = pane.displayingPerson();
    if (pane.showsDetail())
        pane.removeDetailViewController();
    if (m_timerMailingLaunch)
        return;
    m_timerMailingLaunch = new QTimer(this);
    connect(m_timerMailingLaunch, &QTimer::timeout, this, &MailingReviewMode::mailingLaunch);
    m_timerMailingLaunch->start(launchTickMs);
}

// One attempt per tick. A pending filter run is cancelled and the attempt given up, so the review
// starts on a later tick at the earliest; a load or a switch run is waited out instead.
void MailingReviewMode::mailingLaunch()
{
    if (m_stopping.load())
        return;
    ContactListModel &list = model();
    if (list.searchPending()) {
        list.cancelSearch();
        return;
    }
    // A load, or an all-on/all-off run still switching the rows, goes first.
    if (m_toolBox.loadThreadExecuting() || assignAllBusy())
        return;
    delete m_timerMailingLaunch;
    m_timerMailingLaunch = nullptr;
    // A running review serves this request.
    if (m_toolBox.mailingThreadExecuting())
        return;
    // Set here and not in the worker, so that isRunning() turns switch requests away from this
    // moment on, before the thread has executed anything.
    m_toolBox.setMailingThreadExecuting(true);
    startThread();
}

void MailingReviewMode::startThread()
{
    // Each run has a flag of its own, and the worker keeps a shared copy of it. A cancel meant for
    // an earlier run therefore cannot stop this one, and the flag outlives its replacement in
    // m_cancel.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_rerun = false;
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    QThread *thread = QThread::create([this, cancel] { reviewThread(cancel); });
    thread->setObjectName(QStringLiteral("mailing review"));
    // The thread object belongs to the thread that created it, so deleteLater() removes it there
    // after the worker has returned. m_thread can thus become null by itself.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start(QThread::HighPriority);
}

// Worker body. Lists and panel state are changed in steps the main thread executes while this
// thread waits, which is why the lambdas may capture locals by reference. There are two ways out:
// return at once when the object is being destroyed, or call stop() so that the list is unlocked
// again.
void MailingReviewMode::reviewThread(const std::shared_ptr<std::atomic<bool>> &cancel)
{
    // Tested again after the step, because the destructor may have begun during the wait. A false
    // result means the caller must return without touching the object further.
    const auto onMain = [this](const std::function<void()> &step) {
        if (!m_stopping.load())
            runOnMainAndWait(step);
        return !m_stopping.load();
    };
    // Posted without waiting, so the step may come up after the object has gone; the QPointer then
    // makes it do nothing.
    const auto stop = [this](bool success) {
        runOnMain([self = QPointer<MailingReviewMode>(this), success] {
            if (self)
                self->progressMailingStop(success);
        });
    };
    const auto cancelled = [this, &cancel] { return cancel->load() || m_stopping.load(); };

    // A refresh writing the cache goes first; it pauses for the review.
    const auto refreshWriting = [this, &onMain] {
        // Starts as false, so that a step skipped while stopping ends the wait for the refresh
        // too.
        bool writing = false;
        onMain([this, &writing] {
            const ContactRefresh *refresh = model().refresh();
            writing = refresh && refresh->refreshThreadExecuting() && !m_toolBox.refreshSleeping();
        });
        return writing;
    };
    while (!cancelled() && refreshWriting())
        QThread::msleep(refreshPollMs);

    if (!onMain([this] {
            m_review->loadMailingFromDb();
            progressMailingStart();
        }))
        return;
    // A cancel during the wait for the refresh shows up here. progressMailingStart() has locked
    // the list by now, so the run has to end through stop(false), which unlocks it.
    if (cancelled()) {
        stop(false);
        return;
    }
    StepProgressPanel &panel = m_list.progressPanel();
    const auto step = [&] { return onMain([&panel] { panel.showProgressArea(); }); };

    // Reading is safe here; every write goes through the main thread.
    m_review->extractMailingArrayFromDb();
    // Held by value: the loop below keeps its iterators while the main-thread steps work on the
    // review's own recipients.
    const RecipientReview::Recipients stored = m_review->arrayMailing();
    const bool withGroups = !m_review->tableMailingObj().groups().isEmpty();
    qsizetype sections = 0;
    if (!onMain([this, &sections] { sections = model().allArrays().sectionCount(); }))
        return;
    // The count starts at -1 because the first step brings it to 0. With 5 stored recipients and
    // no groups there are 8 steps: one here, 5 for the recipients, one after part 3 and one at the
    // end, which reaches 7 = 2 + 5. With groups and 4 sections, 3 section steps and one after the
    // store are added: 12 steps reach 11 = 2 + 5 + 4. A step added or removed below needs this sum
    // adjusted.
    panel.setCurrentProgress(-1);
    panel.setTotalProgress(2 + stored.size() + (withGroups ? sections : 0));
    if (!step())
        return;

    // The placeholders of an earlier run leave the list before the matching starts; part 3
    // supplies the new ones.
    if (!onMain([this] {
            m_review->updateMailingValuePart1(*this);
            model().setNotFoundPersons({});
        }))
        return;
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (cancelled() || panel.progressFailed()) {
            stop(false);
            return;
        }
        if (!onMain([this, recipient = *it] { m_review->updateMailingValuePart2(recipient, *this); }) || !step())
            return;
    }
    if (!onMain([this] {
            model().setNotFoundPersons(m_review->updateMailingValuePart3());
            storeFailedAlert();
        })
        || !step())
        return;
    if (cancelled()) {
        stop(false);
        return;
    }

    if (withGroups) {
        bool modified = false;
        // Starts at 1 because section 0 holds the not-found placeholders, which are not contacts a
        // group could contribute.
        for (qsizetype s = 1; s < sections; ++s) {
            if (cancelled()) {
                stop(false);
                return;
            }
            // The section as the list holds it now; a load meanwhile
            // starts another run afterwards.
            if (!onMain([this, s, &modified] {
                    ContactListModel &list = model();
                    const LetteredIndex &full = list.allArrays();
                    // The number of sections was taken before the matching, and the list may have
                    // fewer by now. A section that is gone is passed over, yet its progress step
                    // is still made, so the total comes out.
                    if (s >= full.sectionCount())
                        return;
                    // Each row's person goes to the review even after another one changed
                    // something: the call stands to the left of the ||, so a modified that is
                    // already true does not skip it.
                    for (qsizetype row = 0; row < full.rowCount(s); ++row) {
                        PersonObj *person = list.mutablePersonObjectInd(full.positionAt(s, row), s);
                        // A card of a linked contact is reviewed as the linked contact.
                        if (person && person->contactType() != 2)
                            modified = m_review->addPersonsFromGroup(*person) || modified;
                    }
                })
                || !step())
                return;
        }
        // One store after all sections, made only if some group brought in a change.
        if (modified && !onMain([this] {
                m_review->storeAll();
                storeFailedAlert();
                labelTextAndSize();
            }))
            return;
        if (!step())
            return;
        if (cancelled()) {
            stop(false);
            return;
        }
    }
    if (!step())
        return;
    // A cancel that arrives during the last steps still counts, and the run ends as a stopped one.
    stop(!cancelled());
}

// Locks the list for the length of the run. What is switched here is released in
// progressMailingStop(), so a run that got this far must reach that method unless the object is
// destroyed.
void MailingReviewMode::progressMailingStart()
{
    m_review->counters().reset();
    m_toolBox.setIsEditing(true);
    m_list.source().setSwitchMode(true);
    m_list.setListInteraction(false);
    m_list.handleToolBarButtonStatus();
    m_list.refreshTouchBar();
    StepProgressPanel &panel = m_list.progressPanel();
    StepProgressPanel::Run run;
    run.title = loc("area-processing-ml").replace(QStringLiteral("%@"), m_review->tableMailingObj().name());
    run.successStatus = [] { return GlobalLoc::text(QStringLiteral("Successful")); };
    panel.setRun(run);
    // A failure left from an earlier run would end the recipient loop at its first test of
    // progressFailed().
    panel.setProgressFailed(false);
}

// Closing step of each review run that was not cut short by destruction. Success enters mailing
// mode and keeps the editing and switch states set at the start; otherwise these are taken back
// and the mode is left, even if it was on before the run.
void MailingReviewMode::progressMailingStop(bool success)
{
    // Cleared before the rest, so that the slots of runEnded() and the restart at the end find no
    // run active.
    m_toolBox.setMailingThreadExecuting(false);
    StepProgressPanel &panel = m_list.progressPanel();
    if (success) {
        m_toolBox.setMailingMode(true);
        m_list.source().setMailingType(m_review->tableMailingObj().type());
        // If the steps made do not add up to the total, the count is set one below it and a last
        // step fills the bar.
        if (!panel.progressFailed() && panel.currentProgress() != panel.totalProgress()) {
            panel.setCurrentProgress(panel.totalProgress() - 1);
            panel.showProgressArea();
        }
        QTimer::singleShot(tutorialDelayMs, this, [this] {
            if (m_toolBox.mailingMode())
                m_list.tutorial(3);
        });
        m_list.showHeaderBar(QStringLiteral("%1 (%2)").arg(loc("mailing-title"), m_review->tableMailingObj().name()));
        labelTextAndSize();
    } else {
        m_list.hideHeaderBar();
        m_list.source().setSwitchMode(false);
        m_toolBox.setMailingMode(false);
        m_toolBox.setIsEditing(false);
        model().setNotFoundPersons({});
        m_list.showMailingFooter(false, MailingCounters::Footer());
        panel.initProgressbarAfterDelay();
    }
    m_list.setListInteraction(true);
    m_list.handleToolBarButtonStatus();
    m_list.refreshTouchBar();
    m_list.arrange();
    // With a load under way the filter run is left out: when that load publishes, loadEnded()
    // finds the mode on and has the recipients matched again.
    if (success && !m_toolBox.loadThreadExecuting()) {
        model().setFirstSearchMailing(true);
        model().handleSearch(0);
    }
    if (success && !m_displayedPerson.isEmpty()) {
        // Shown again once the filter run has put the rows in place.
        const QString shown = m_displayedPerson;
        // The slot is to work once, but its connection is known only after connect() has returned,
        // by which time the lambda is already made. Both therefore share a pointer that is filled
        // afterwards. The id is captured as a copy because m_displayedPerson is cleared below.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(&model(), &ContactListModel::searchPublished, this, [this, shown, connection] {
            disconnect(*connection);
            if (m_toolBox.mailingMode())
                m_list.showRecipient(shown);
        });
    }
    m_displayedPerson.clear();
    m_list.reloadTableView();
    Q_EMIT runEnded(success);
    // A load published during the run, so the matches belong to records that have been replaced.
    // After an unsuccessful run the mode is off and nothing is restarted; startThread() clears the
    // note in that case.
    if (m_rerun && success) {
        m_rerun = false;
        mailingStarted();
    }
}

void MailingReviewMode::loadEnded(bool published)
{
    // New records carry no recipients: they are matched again.
    if (!published)
        return;
    // Only noted here, since one review runs at a time; progressMailingStop() acts on it.
    if (m_toolBox.mailingThreadExecuting()) {
        m_rerun = true;
        return;
    }
    if (m_toolBox.mailingMode())
        mailingStarted();
}

// Returns at once and merely sets the flag. The worker sees it between two steps and then has
// progressMailingStop(false) put the list back, so isRunning() stays true for a while after this
// call.
void MailingReviewMode::cancel()
{
    m_cancel->store(true);
}

void MailingReviewMode::done()
{
    delete m_timerMailingLaunch;
    m_timerMailingLaunch = nullptr;
    if (m_toolBox.mailingThreadExecuting())
        cancel();
    // The run stops before its next rows and still ends its transaction.
    cancelAssignAll();
    // The mode is turned on only by a successful run. If the very first run is still going, there
    // is nothing to take down yet, and the cancelled worker's closing step restores the list.
    if (!m_toolBox.mailingMode())
        return;
    m_toolBox.setMailingMode(false);
    m_toolBox.setIsEditing(false);
    model().setFirstSearchMailing(false);
    model().setNotFoundPersons({});
    if (m_list.rightPane().showsDetail())
        m_list.rightPane().removeDetailViewController();
    m_list.showMailingFooter(false, MailingCounters::Footer());
}

void MailingReviewMode::storeFailedAlert()
{
    // The marks stay: the next store writes the change again.
    if (m_review->storeFailed())
        m_list.alert(GlobalLoc::text(QStringLiteral("Error")), loc("mailing-store-failed"));
}

void MailingReviewMode::labelTextAndSize()
{
    // Section 0 is the not-found section, so its row count is the third figure of the footer.
    // Methods that change that section must do so before calling this.
    const qint64 notFound = model().allArrays().rowCount(0);
    m_list.showMailingFooter(true, MailingCounters::footerTexts(m_toolBox.mailingCounterOk(),
                                                                m_toolBox.mailingCounterError(), notFound));
}

// Work in mailing mode ---------------------------------------------------------------------

void MailingReviewMode::switchChanged(qint64 allSection, qint64 allRow, bool shownOn)
{
    if (!m_toolBox.mailingMode() || isRunning() || assignAllBusy())
        return;
    ContactListModel &list = model();
    const LetteredIndex &full = list.allArrays();
    // Section and row count within the full list, not within the filtered one on screen. They are
    // tested before positionAt() because the caller's numbers may not fit the list as it is now.
    if (allSection < 0 || allSection >= full.sectionCount() || allRow < 0 || allRow >= full.rowCount(allSection))
        return;
    if (m_list.closeWindows)
        m_list.closeWindows(false, true, true, false);
    PersonObj *person = list.mutablePersonObjectInd(full.positionAt(allSection, allRow), allSection);
    if (!person)
        return;
    // shownOn is the state the switch had on screen; the request is for the opposite.
    const bool on = !shownOn;
    const QString personId = person->personId();
    // Rows of section 0 are placeholders without a contact behind them, so they take a path of
    // their own and have no "nothing changed" result to look at.
    if (allSection == 0) {
        m_review->assignNotFound(*person, on);
    } else if (!m_review->assignMailingList(*person, on)) {
        // Nothing changed (the contact cannot be read): the switch shows
        // the record as it is.
        m_list.reloadTableView();
        return;
    }
    storeFailedAlert();
    labelTextAndSize();
    m_list.showRecipient(personId);
    m_list.reloadTableView();
}

void MailingReviewMode::controlBack(const QString &word)
{
    // Comes before the test of the mode, since this word is what leads into it.
    if (word == QLatin1String("mailingStarted")) {
        mailingStarted();
        return;
    }
    if (!m_toolBox.mailingMode())
        return;
    DetailViewController *pane = m_list.rightPane().detailViewController();
    if (!pane)
        return;
    PersonObj shown = pane->personObj();
    if (word == QLatin1String("addressOrNumberSelected") || word == QLatin1String("addressOrNumberAutomatic")) {
        // An id starting with '-' belongs to a placeholder and is looked up in section 0, any
        // other among the loaded records. If the list has no such person, the pane's own object is
        // used further down.
        PersonObj *record = shown.personId().startsWith(QLatin1Char('-')) ? notFoundPerson(shown.personId())
                                                                          : personWithId(shown.personId());
        // A person the pane made a recipient of is linked in the list too.
        if (record && shown.mailing() && record->mailing() != shown.mailing())
            record->setMailing(shown.mailing());
        if (!m_review->addressOrNumberChanged(record ? *record : shown))
            return;
        storeFailedAlert();
        labelTextAndSize();
        model().handleSearch(0);
    } else if (word == QLatin1String("contactCreated")) {
        // The user made a contact to keep this recipient: it stays the
        // user's choice, so the next matching does not drop it because no
        // group of the mailing holds the new card.
        if (const std::shared_ptr<MailingObj> recipient = shown.mailing(); recipient && recipient->statePerson() == 1)
            recipient->setDetermPerson(1);
        if (!m_review->contactCreated(shown))
            return;
        storeFailedAlert();
        labelTextAndSize();
        // The list is rebuilt from the cache, which learns of the new card
        // from the refresh; the load that follows matches the recipients
        // again and shows the new contact.
        m_displayedPerson = shown.personId();
        // The id must be noted before this call. When the load leads to mailingStarted(), that
        // method fills m_displayedPerson only if it is empty, so the new contact is shown and not
        // the person who is in the pane then.
        m_list.handleRefreshContacts();
    }
}

// Searches section 0 row by row. The row is written only on a match and counts within that
// section, so a caller sets its own value for "not found" beforehand.
PersonObj *MailingReviewMode::notFoundPerson(const QString &placeholderId, qsizetype *row)
{
    ContactListModel &list = model();
    const LetteredIndex &full = list.allArrays();
    for (qsizetype r = 0; r < full.rowCount(0); ++r) {
        PersonObj *person = list.mutablePersonObjectInd(full.positionAt(0, r), 0);
        if (person && person->personId() == placeholderId) {
            if (row)
                *row = r;
            return person;
        }
    }
    return nullptr;
}

void MailingReviewMode::deleteNotFoundPerson(const QString &placeholderId)
{
    if (!m_toolBox.mailingMode() || isRunning() || assignAllBusy())
        return;
    qsizetype row = -1;
    PersonObj *placeholder = notFoundPerson(placeholderId, &row);
    if (!placeholder || !placeholder->mailing())
        return;
    // The review needs the placeholder's recipient, so the row is taken out of the list only
    // afterwards. The pointer is not to be used once the row has been removed.
    m_review->deleteNotFoundPerson(*placeholder);
    storeFailedAlert();
    model().removeFromAllArraySection(0, row);
    labelTextAndSize();
    RightPaneSlot &pane = m_list.rightPane();
    if (pane.showsDetail() && pane.displayingPerson() == placeholderId) {
        m_toolBox.setIsEditing(false);
        pane.removeDetailViewController();
    }
    model().handleSearch(0);
    m_list.reloadTableView();
}

// True when there is a choice to give back: a recipient with statePerson 1 whose person or address
// setting was determined in one of the listed ways. For example, determPerson 0 with determAoN 2
// gives true, determPerson 0 with determAoN 0 gives false, and with statePerson 0 the other two do
// not matter.
bool MailingReviewMode::offersAutomatic(const PersonObj &person) const
{
    const std::shared_ptr<MailingObj> recipient = person.mailing();
    return recipient && recipient->statePerson() == 1
           && (recipient->determPerson() == 1 || recipient->determAoN() == 1 || recipient->determAoN() == 2);
}

void MailingReviewMode::actionMenuAutomatic(const QString &personId)
{
    if (!m_toolBox.mailingMode() || isRunning() || assignAllBusy())
        return;
    PersonObj *person = personWithId(personId);
    if (!person || !person->mailing())
        return;
    m_review->actionMenuAutomatic(*person);
    storeFailedAlert();
    labelTextAndSize();
    // The pane shows the person's new choice.
    if (m_list.rightPane().showsDetail() && m_list.rightPane().displayingPerson() == personId)
        m_list.showRecipient(personId);
    model().handleSearch(0);
}

void MailingReviewMode::determineNfExisting()
{
    m_toolBox.setNfPersonExisting(model().allArrays().rowCount(0) > 0);
}

// All on, all off ---------------------------------------------------------------------------

QString MailingReviewMode::assignAllTitle() const
{
    const TableMailingObj &mailing = m_review->tableMailingObj();
    return QStringLiteral("%1 (%2, %3)")
        .arg(loc("mailing-title"), mailing.name(), mailing.type() == 1 ? loc("SMS") : loc("mailing-email"));
}

QString MailingReviewMode::modifiedText() const
{
    return QStringLiteral("%1 %2").arg(loc("area-modified")).arg(m_counterAssignedAll);
}

// With 12 changed rows, a left-to-right language gets the result followed by the modified text and
// 12 in brackets; a right-to-left one gets the brackets first. The counter is read at the time of
// the call, so it must be final before a closing text is made.
QString MailingReviewMode::resultText(const char *resultKey) const
{
    const QString result = loc(resultKey);
    if (m_toolBox.rightToLeft())
        return QStringLiteral("(%1%2) %3").arg(loc("area-modified")).arg(m_counterAssignedAll).arg(result);
    return QStringLiteral("%1 (%2)").arg(result, modifiedText());
}

bool MailingReviewMode::assignAllBusy() const
{
    // Not the worker's life: it still ends after the run was wound up, and
    // the user may start the next run at once.
    return m_assignAllRunning;
}

// Takes effect between two batches: a batch that has begun is finished and stored first.
void MailingReviewMode::cancelAssignAll()
{
    if (m_cancelAssignAll)
        m_cancelAssignAll->store(true);
}

void MailingReviewMode::buttonOnOffPressed(bool allOn)
{
    if (!m_toolBox.mailingMode() || isRunning() || assignAllBusy())
        return;
    const QString message = QStringLiteral("%1\n\n%2").arg(assignAllTitle(), loc("area-change-all"));
    QPointer<MailingReviewMode> self(this);
    // The answer can come much later, so the object is looked up again through the QPointer, both
    // in the callback and in the queued call. Queuing lets the confirmation return before the run
    // starts; handleAssignAll() repeats the state tests because a load or a review may have
    // changed things meanwhile.
    m_list.confirm(message, loc(allOn ? "area-value-on" : "area-value-off"), [self, allOn] {
        if (self)
            QMetaObject::invokeMethod(self, [self, allOn] {
                if (self)
                    self->handleAssignAll(allOn);
            }, Qt::QueuedConnection);
    });
}

void MailingReviewMode::handleAssignAll(bool allOn)
{
    // One run at a time: one worker, one panel, one open transaction; a
    // second confirmation meanwhile changes nothing.
    if (!m_toolBox.mailingMode() || isRunning() || assignAllBusy() || m_stopping.load())
        return;
    // Set on the main thread before the worker exists, so a second confirmation is refused even if
    // the first step has not come up yet. progressAssignStop() clears it.
    m_assignAllRunning = true;
    m_toolBox.setAssignAllMode(true);
    m_cancelAssignAll = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancelAssignAll;
    QThread *thread = QThread::create([this, allOn, cancel] { assignAllThread(allOn, cancel); });
    thread->setObjectName(QStringLiteral("mailing all on/off"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threadAssignAll = thread;
    thread->start(QThread::HighestPriority);
}

// Takes a snapshot of the rows on screen, so a run started under a filter leaves the hidden rows
// alone. The entries are plain values, which lets the worker divide them up without reading the
// list.
QList<MailingReviewMode::SwitchRow> MailingReviewMode::shownSwitchRows() const
{
    const ContactListModel &list = model();
    const ShownList &shown = list.tableArrays();
    const LetteredIndex &full = list.allArrays();
    QList<SwitchRow> rows;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const qint32 section = shown.at(k).section;
        for (qsizetype j = 0; j < shown.at(k).rows.size(); ++j) {
            // Translates place j of shown section k into the row of the full list. A negative
            // result means there is no such row, and it is left out.
            const qint64 row = list.rowInAllForSection(k, j);
            if (row < 0)
                continue;
            const PersonObj *person = list.personObjectInd(full.positionAt(section, row), section);
            if (!person)
                continue;
            const std::shared_ptr<MailingObj> recipient = person->mailing();
            rows.append({section, qint32(row), person->personId(), recipient && recipient->statePerson() != 0});
        }
    }
    return rows;
}

// Finds the record a snapshot row meant, or null if the list has changed under it. If the row was
// noted for person A and that place now holds person B, the ids differ and B is not switched by
// mistake.
PersonObj *MailingReviewMode::personOfSwitchRow(const SwitchRow &row) const
{
    ContactListModel &list = model();
    const LetteredIndex &full = list.allArrays();
    if (row.section >= full.sectionCount() || row.row >= full.rowCount(row.section))
        return nullptr;
    PersonObj *person = list.mutablePersonObjectInd(full.positionAt(row.section, row.row), row.section);
    return person && person->personId() == row.personId ? person : nullptr;
}

// Worker body of the all-on/all-off run. It only divides the snapshot into batches and waits for
// the main thread to apply each one; the batches share one transaction, which is opened by the
// first step and closed by finishAssignAll().
void MailingReviewMode::assignAllThread(bool on, const std::shared_ptr<std::atomic<bool>> &cancel)
{
    const auto onMain = [this](const std::function<void()> &step) {
        if (!m_stopping.load())
            runOnMainAndWait(step);
        return !m_stopping.load();
    };
    QList<SwitchRow> rows;
    if (!onMain([this, &rows] {
            rows = shownSwitchRows();
            // Noted in the same step as the snapshot, so that both describe the same list.
            m_assignAllGeneration = model().listGeneration();
            progressAssignStart(rows.size());
            m_toolBox.transaction(QStringLiteral("begin"));
            // Tells the destructor that there is a transaction to close if the run does not get to
            // finishAssignAll().
            m_assignAllTransactionOpen = true;
            m_review->beginCallerTransaction();
        }))
        return;
    StepProgressPanel &panel = m_list.progressPanel();
    // Only the rows whose switch differs are handed over, a batch at a
    // time; the main thread checks each again against the record.
    bool cancelled = false;
    // Progress follows the rows visited, not those changed, so a batch with nothing to switch
    // still moves the bar. With 120 rows and batches of 50, the ends are 50, 100 and 120 and the
    // count is set to 49, 99 and 119 before each step.
    for (qsizetype first = 0; first < rows.size(); first += assignAllBatch) {
        if (cancel->load()) {
            cancelled = true;
            break;
        }
        const qsizetype end = std::min(rows.size(), first + assignAllBatch);
        QList<SwitchRow> batch;
        for (qsizetype i = first; i < end; ++i)
            if (rows.at(i).on != on)
                batch.append(rows.at(i));
        bool failed = false;
        if (!onMain([this, &batch, &panel, &failed, on, end] {
                if (!batch.isEmpty())
                    assignAllRows(batch, on);
                // Copied into a local during the step, so that the worker does not read the member
                // while the main thread may write it.
                failed = m_assignAllFailed;
                if (!failed) {
                    panel.setCurrentProgress(end - 1);
                    panel.showProgressArea();
                }
            }))
            return;
        // Leaves cancelled false: finishAssignAll() learns of the failure from m_assignAllFailed
        // and tests that first.
        if (failed)
            break;
    }
    // Nothing of this object is touched after the last step: the user may
    // start the next run, with a worker of its own, as soon as it ended.
    if (!m_stopping.load())
        runOnMainAndWait([this, cancelled] { finishAssignAll(cancelled); });
}

void MailingReviewMode::assignAllRows(const QList<SwitchRow> &rows, bool on)
{
    // Done left the mode, or a load replaced the records the rows name (the
    // review that follows matches them again): the rest is left alone.
    if (!m_toolBox.mailingMode() || model().listGeneration() != m_assignAllGeneration) {
        // Sets the worker's own flag, so it leaves its loop at the next test and the remaining
        // batches are not handed over.
        cancelAssignAll();
        return;
    }
    qint64 changed = 0;
    for (const SwitchRow &row : rows) {
        PersonObj *person = personOfSwitchRow(row);
        if (!person)
            continue;
        const std::shared_ptr<MailingObj> recipient = person->mailing();
        // No recipient and statePerson 0 both count as off. A row that already has the wanted
        // state, perhaps since the snapshot, is skipped and not counted.
        if ((recipient && recipient->statePerson() != 0) == on)
            continue;
        if (row.section == 0) {
            if (!recipient)
                continue;
            m_review->assignNotFound(*person, on, false);
        } else if (!m_review->assignMailingList(*person, on, false)) {
            // A contact that cannot be read stays as it is.
            continue;
        }
        ++changed;
    }
    if (changed == 0)
        return;
    // One store for the whole batch, after its rows have been switched, instead of one per row.
    m_review->storeAll();
    // The first failure stops the run; the batch's rows stay marked.
    if (m_review->storeFailed()) {
        m_assignAllFailed = true;
        return;
    }
    // Raised only after a successful store, so the number shown to the user never includes rows
    // that are merely marked.
    m_counterAssignedAll += changed;
}

// Last step of the run, reached after completion, cancel and failure alike. The transaction is
// ended in each case, not rolled back, so the batches stored before a cancel are kept and counted
// in the text.
void MailingReviewMode::finishAssignAll(bool cancelled)
{
    // Changes a failed store left marked before the run are written with it.
    if (!m_assignAllFailed && !cancelled && m_toolBox.mailingMode() && m_review->hasUnstoredChanges()) {
        m_review->storeAll();
        m_assignAllFailed = m_review->storeFailed();
    }
    // The leftover changes above have to be stored before this line to belong to the transaction.
    // The review is told the outcome only afterwards, since it depends on whether the end
    // succeeded.
    const bool committed = m_toolBox.transaction(QStringLiteral("end"));
    m_assignAllTransactionOpen = false;
    m_review->endCallerTransaction(committed);
    if (!committed) {
        // Nothing of the run lasted; its changes stay marked for the next store.
        m_counterAssignedAll = 0;
        m_assignAllFailed = true;
    }
    StepProgressPanel &panel = m_list.progressPanel();
    if (m_assignAllFailed) {
        panel.progressFailedWithError(resultText("Failed!"));
    } else if (cancelled) {
        panel.progressFailedWithError(resultText("cancelled"));
        // Set after the text has been chosen, so that the panel says cancelled and not failed,
        // while assignAllEnded() still reports false.
        m_assignAllFailed = true;
    } else {
        panel.showProgressArea();
    }
    progressAssignStop();
}

void MailingReviewMode::progressAssignStart(qint64 rows)
{
    m_toolBox.setAssignAllMode(true);
    // Counter and failure mark are reset before the panel gets its run, because the status texts
    // read the counter when they are made.
    m_counterAssignedAll = 0;
    m_assignAllFailed = false;
    m_list.closeCompetingWindows();
    m_list.handleToolBarButtonStatus();
    m_list.refreshTouchBar();
    m_list.setListInteraction(false);
    m_list.setAllOnOffEnabled(false);

    StepProgressPanel &panel = m_list.progressPanel();
    StepProgressPanel::Run run;
    run.title = assignAllTitle();
    run.withCancel = true;
    run.stepStatus = [this] { return modifiedText(); };
    run.successStatus = [this] { return resultText("Successful"); };
    run.successCloseMs = 1000;
    panel.setRun(run);
    panel.cancelPressed = [this] { cancelAssignAll(); };
    panel.setCurrentProgress(-1);
    // One more than the rows, for the closing step. With 120 rows the last batch leaves the count
    // at 120, and the step in finishAssignAll() brings it to 121.
    panel.setTotalProgress(rows + 1);
    panel.showProgressArea();
}

void MailingReviewMode::progressAssignStop()
{
    // Cleared first, so the buttons refreshed below and the receivers of assignAllEnded() see the
    // run as over and may start the next one.
    m_assignAllRunning = false;
    m_toolBox.setAssignAllMode(false);
    StepProgressPanel &panel = m_list.progressPanel();
    if (SCButtonImage *cancelButton = panel.progressCancel())
        cancelButton->hide();
    m_list.handleToolBarButtonStatus();
    m_list.refreshTouchBar();
    m_list.setListInteraction(true);
    m_list.setAllOnOffEnabled(true);
    // done() may have left the mode during the run and hidden the footer, which must not come
    // back.
    if (m_toolBox.mailingMode())
        labelTextAndSize();
    m_list.reloadTableView();
    // What could not be stored stays marked and is shown as switched; the
    // user learns that it is not stored yet.
    if (m_review->hasUnstoredChanges())
        storeFailedAlert();
    // Sent last, when the list is unlocked and the state settled, because a receiver may act on
    // the list straight away.
    Q_EMIT assignAllEnded(!m_assignAllFailed);
}

// RecipientReviewHost ----------------------------------------------------------------------

PersonObj *MailingReviewMode::personWithId(const QString &personId)
{
    ContactListModel &list = model();
    // The map from id to position holds for one list generation only. After a load the positions
    // point to other records, so the first lookup rebuilds the map and the later ones use it.
    // Should an id occur twice, the later position replaces the earlier.
    if (m_positionsGeneration != list.listGeneration()) {
        // Built once per list: tens of thousands of lookups follow.
        m_positions.clear();
        const QList<PersonObj> &persons = list.areaPersonArray();
        m_positions.reserve(persons.size());
        for (qsizetype i = 0; i < persons.size(); ++i)
            m_positions.insert(persons.at(i).personId(), qint32(i));
        m_positionsGeneration = list.listGeneration();
    }
    const auto it = m_positions.constFind(personId);
    if (it == m_positions.cend())
        return nullptr;
    // Any section but 0 designates the loaded records.
    return list.mutablePersonObjectInd(*it, 1);
}

// Walks the sections from 1 on, so the not-found placeholders of section 0 are left out. The
// pointers lead into the list's own records and must not be kept beyond a load.
QList<PersonObj *> MailingReviewMode::listedPersons()
{
    ContactListModel &list = model();
    const LetteredIndex &full = list.allArrays();
    QList<PersonObj *> persons;
    for (qsizetype s = 1; s < full.sectionCount(); ++s)
        for (qsizetype row = 0; row < full.rowCount(s); ++row)
            if (PersonObj *person = list.mutablePersonObjectInd(full.positionAt(s, row), s))
                persons.append(person);
    return persons;
}

QList<AonObj> MailingReviewMode::aonEntries() const
{
    // Without a source set, the review gets an empty list and not a call to an empty function,
    // which would throw.
    return aonSource ? aonSource() : QList<AonObj>();
}
