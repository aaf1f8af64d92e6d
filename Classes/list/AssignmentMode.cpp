/*
 * Puts contacts into one target group or takes them out, where the target is a local group kept in
 * the database or a group of the contact store. controlBack sets the target and turns the mode on;
 * single switches and the all-on and all-off run both end in assignGroupSection, which writes
 * first and changes the person and the count only after the write succeeded. The run loops on a
 * worker thread, but its store, database and model work is done on the main thread in steps the
 * worker waits for. done stores a local group's count, clears the target and filters the list
 * again.
 */
#include "list/AssignmentMode.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contacts/ContainerObj.h"
#include "contacts/ContainersAndGroups.h"
#include "contacts/EmptySourceCounts.h"
#include "contacts/PersonObj.h"
#include "contacts/VdGroups.h"
#include "contacts/WorkerDrain.h"
#include "contactstore/ContactStore.h"
#include "contactstore/GroupPredicate.h"
#include "contactstore/SaveRequest.h"
#include "contactstore/StoreError.h"
#include "core/Database.h"
#include "core/GlobalLoc.h"
#include "core/SqlStatement.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "foundation/MainThread.h"
#include "list/AssignmentHost.h"
#include "list/ContactListModel.h"
#include "list/StepProgressPanel.h"

#include <QThread>

#include <sqlite3.h>

namespace {

const QString assignGroupWord = QStringLiteral("assignGroup");
constexpr qint64 cardDavType = 3;
constexpr qint64 individualCardType = 2;
constexpr qint64 cardDavHint = 10;

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Compares the group id alone; updateCountOfAssign compares the container as well.
bool isMember(const PersonObj &person, const QString &groupId)
{
    for (const AssignedObj &group : person.arrayGroups())
        if (group.groupId() == groupId)
            return true;
    return false;
}

// Gathers the person's complete set of local groups, because writeVdGroups overwrites the whole
// column. Store groups must stay out of it.
QStringList vdGroupIdsOf(const PersonObj &person)
{
    QStringList ids;
    for (const AssignedObj &group : person.arrayGroups())
        if (group.containerId() == ContainerObj::vdContainerId)
            ids.append(group.groupId());
    return ids;
}

} // namespace

AssignmentMode::AssignmentMode(ToolBox &toolBox, ContactListModel &model, AssignmentHost &host, QObject *parent)
    : QObject(parent), m_toolBox(toolBox), m_model(model), m_host(host)
{
}

AssignmentMode::~AssignmentMode()
{
    // The worker uses this object's members, so both flags go up before the drain: onMain then
    // starts no further steps and the row loop ends at its next test.
    m_stopping.store(true);
    if (m_cancelAssignAll)
        m_cancelAssignAll->store(true);
    WorkerDrain::finish(m_threadAssignAll, this);
}

bool AssignmentMode::isOn() const
{
    return m_toolBox.assignMode();
}

bool AssignmentMode::isLocalTarget() const
{
    return m_sourceOfAssign == ContainerObj::vdContainerId;
}

bool AssignmentMode::runBusy() const
{
    // The two end at different moments: progressAssignStop clears the flag, while the thread
    // pointer stays set until the finished thread object is deleted. A new run has to wait for
    // both.
    return m_toolBox.assignAllMode() || !m_threadAssignAll.isNull();
}

// Entering and leaving ------------------------------------------------------------------------

bool AssignmentMode::controlBack(const QString &word, const QString &parameter)
{
    // Returning false, here or for a wrong number of parts, leaves the current target and the mode
    // untouched.
    if (word != assignGroupWord)
        return false;
    // For example the parts c1, 3, g7, Friends and 12 give container c1, type 3, group g7 and a
    // count of 12. A name that holds the separator itself makes six parts and is refused. A count
    // that is no number becomes 0.
    const QStringList parts = parameter.split(StoredFormats::listSeparator);
    if (parts.size() != 5)
        return false;
    m_sourceOfAssign = parts.at(0);
    const qint64 containerType = parts.at(1).toLongLong();
    m_groupToAssignId = parts.at(2);
    const QString passedName = parts.at(3);
    m_countOfAssign = parts.at(4).toLongLong();
    m_groupIndividualChanged = false;
    m_cntGroupsChanged = 0;
    m_vdGroupToAssign.reset();
    m_groupNameOfAssign = QString();

    if (isLocalTarget()) {
        GroupObj group;
        group.setGroupId(m_groupToAssignId);
        group.setGroupName(passedName);
        m_vdGroupToAssign = group;
        m_groupNameOfAssign = passedName;
    } else {
        // The name is read from the store by id and stays empty when the group is not found; the
        // header bar shows the passed name in either case.
        if (ContactStore *store = m_toolBox.contactServices().cnContactStore()) {
            const QList<StoreGroup> groups = store->groupsMatchingPredicate(GroupPredicate::withIdentifiers({m_groupToAssignId}));
            if (!groups.isEmpty())
                m_groupNameOfAssign = groups.first().name();
        }
        if (containerType == cardDavType)
            m_host.tutorial(cardDavHint);
    }

    m_assignErrors = 0;
    // The mode and the model's source are set before the host is called, since the toolbar follows
    // the mode and the filter run at the end needs the new source.
    m_toolBox.setAssignMode(true);
    m_model.setSourceOfAssign(m_sourceOfAssign);
    m_host.closeSelectionList();
    m_host.showHeaderBar(QStringLiteral("%1 (%2)").arg(loc("area-title-groups"), passedName));
    m_host.arrange();
    m_host.handleToolBarButtonStatus();
    // A store group lists the cards of linked contacts instead of their
    // unified entries: the filter runs again.
    if (isLocalTarget())
        m_host.reloadTableView();
    else
        m_host.handleSearch(0);
    return true;
}

void AssignmentMode::done()
{
    if (m_toolBox.assignMode()) {
        // This must come before the target is cleared, as the update needs the group id and the
        // count.
        if (isLocalTarget())
            storeMemberCount();
        m_vdGroupToAssign.reset();
        m_groupToAssignId.clear();
        m_groupNameOfAssign.clear();
        m_sourceOfAssign.clear();
        m_countOfAssign = 0;
        ContactStoreAccess &access = m_toolBox.contactServices().storeAccess();
        // A pending refresh takes the place of the smaller reloads below. Without one, only saved
        // store changes count: they reload the containers, and the list too if a contact of the
        // individual card type was among them. A local target never raises m_cntGroupsChanged; its
        // count went to the group model in storeMemberCount.
        if (m_toolBox.refreshAfterAssign()) {
            m_toolBox.setRefreshAfterAssign(false);
            access.setDismissRefreshOnce(0);
            // Written before the refresh is started, so that the refresh can find it.
            if (m_groupIndividualChanged)
                StoredFormats::writeUserDefaultsIntValue(QStringLiteral("forceLoadLaunchInRefresh"), 1);
            m_host.handleRefreshContacts();
        } else if (m_cntGroupsChanged > 0) {
            m_toolBox.contactServices().containers().containersWithGroups(QStringLiteral("0"));
            if (m_groupIndividualChanged)
                m_host.handleLoadLaunch();
        }
    }
    // From here on the steps also run when the mode was already off. The filter comes last, after
    // the source is cleared, so that the list is built without a target again.
    m_host.hideHeaderBar();
    m_toolBox.setAssignMode(false);
    m_model.setSourceOfAssign(QString());
    m_host.arrange();
    m_host.handleToolBarButtonStatus();
    m_host.handleSearch(0);
}

void AssignmentMode::storeMemberCount()
{
    // A stale count can go below the true one; never store a negative one.
    m_countOfAssign = std::max<qint64>(0, m_countOfAssign);
    sqlite3 *db = m_toolBox.database();
    SqlStatement statement(db, QStringLiteral("update tableVdGroup set nrMembers=? where groupId=?"));
    statement.bind(1, m_countOfAssign);
    statement.bind(2, m_groupToAssignId);
    if (!statement.isPrepared() || statement.step() != SQLITE_DONE) {
        // The containers model keeps the count the table still has.
        Database::reportFailure(QStringLiteral("update table group failed: %s"), db);
        return;
    }
    // Reached only after the table took the count, which keeps the model and the table equal.
    m_toolBox.contactServices().vdGroups().setNrMembersOfVdGroup(m_groupToAssignId, m_countOfAssign);
}

void AssignmentMode::updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups)
{
    if (!m_toolBox.assignMode())
        return;
    const auto holdsTarget = [this](const QList<AssignedObj> &groups) {
        for (const AssignedObj &group : groups)
            if (group.containerId() == m_sourceOfAssign && group.groupId() == m_groupToAssignId)
                return true;
        return false;
    };
    // With a count of 12, a person who holds the target before and after goes to 11 and back to
    // 12, so the rows are only shown again. A person who newly gains it makes 13, and the filter
    // runs.
    const qint64 before = m_countOfAssign;
    if (holdsTarget(oldGroups))
        --m_countOfAssign;
    if (holdsTarget(newGroups))
        ++m_countOfAssign;
    if (m_countOfAssign != before)
        m_host.handleSearch(0);
    else
        m_host.reloadTableView();
}

// One person ----------------------------------------------------------------------------------

void AssignmentMode::switchChanged(qint64 allSection, qint64 allRow, bool shownOn)
{
    // The places index the full list, not the filtered one; a place outside it is ignored.
    const LetteredIndex &full = m_model.allArrays();
    if (allSection < 0 || allSection >= full.sectionCount() || allRow < 0 || allRow >= full.rowCount(allSection))
        return;
    m_host.closeCompetingWindows();
    // shownOn is what the switch showed when it was pressed, so the wish is the opposite: a switch
    // that showed on asks for removal.
    m_assignToOn = !shownOn;
    // In mailing mode the press ends here, with the competing windows closed and no membership
    // written.
    if (m_toolBox.mailingMode())
        return;
    if (assignGroupSection(allSection, allRow, 2) == m_assignToOn)
        m_host.reloadTableView();
}

// Returns the membership state the person ends in, not plain success: a failed removal gives true,
// a failed addition false. Callers therefore compare the result with m_assignToOn.
bool AssignmentMode::assignGroupSection(qint64 allSection, qint64 allRow, qint64 mode)
{
    Q_UNUSED(mode)
    PersonObj *person = m_model.mutablePersonObjectInd(m_model.allArrays().positionAt(allSection, allRow), allSection);
    if (!person)
        return !m_assignToOn;
    EmptySourceCounts &emptySources = m_toolBox.contactServices().emptySourceCounts();
    const auto model = m_toolBox.contactServices().containers().model();
    QString failure;

    if (m_assignToOn) {
        AssignedObj membership;
        membership.setContainerId(m_sourceOfAssign);
        membership.setGroupId(m_groupToAssignId);
        const bool added = isLocalTarget() ? addLocal(*person, membership, failure) : changeStore(*person, true, failure);
        // The write was tried before anything in memory changed, so a failure can leave here with
        // the person, the count and the empty-source counts as they were.
        if (!added) {
            failed(failure);
            return !m_assignToOn;
        }
        membership.setGroupName(isLocalTarget() ? m_vdGroupToAssign->groupName() : m_groupNameOfAssign);
        // Counted out of "no group" before the person gains the group.
        emptySources.countEmptySources(*person, isLocalTarget() ? QString() : m_sourceOfAssign, 0, *model);
        ++m_countOfAssign;
        person->arrayGroups().append(membership);
        person->sortGroupsByName();
        return m_assignToOn;
    }

    const bool removed = isLocalTarget() ? removeLocal(*person, failure) : changeStore(*person, false, failure);
    if (!removed) {
        failed(failure);
        return !m_assignToOn;
    }
    --m_countOfAssign;
    QList<AssignedObj> &groups = person->arrayGroups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).groupId() == m_groupToAssignId) {
            groups.removeAt(i);
            break;
        }
    }
    // Called after the person has lost the group, the reverse of the order used when adding.
    emptySources.countEmptySources(*person, isLocalTarget() ? QString() : m_sourceOfAssign, 1, *model);
    return m_assignToOn;
}

// Replaces the person's complete list of local groups in the cache table. SQLITE_DONE also comes
// when no row has this personId.
bool AssignmentMode::writeVdGroups(const PersonObj &person, const QStringList &groupIds)
{
    SqlStatement statement(m_toolBox.database(), QStringLiteral("update tableCache2 set vdGroups=? where personId=?"));
    statement.bind(1, groupIds.join(StoredFormats::vdGroupSeparator));
    statement.bind(2, person.personId());
    return statement.isPrepared() && statement.step() == SQLITE_DONE;
}

bool AssignmentMode::addLocal(PersonObj &person, const AssignedObj &membership, QString &failure)
{
    // A person in g1 and g2 who gains g3 gets all three ids written. The person object is not
    // touched here; the caller appends the membership after true comes back.
    QStringList ids = vdGroupIdsOf(person);
    ids.append(membership.groupId());
    if (writeVdGroups(person, ids))
        return true;
    failure = QStringLiteral("Add to group \"%1\"\n%2\n%3")
                  .arg(m_vdGroupToAssign->groupName(), loc("Failed!"),
                       QString::fromUtf8(sqlite3_errmsg(m_toolBox.database())));
    return false;
}

bool AssignmentMode::removeLocal(PersonObj &person, QString &failure)
{
    QStringList ids = vdGroupIdsOf(person);
    // Takes out every occurrence of the id, so that a doubled entry does not survive the removal.
    ids.removeAll(m_groupToAssignId);
    if (writeVdGroups(person, ids))
        return true;
    failure = QStringLiteral("Remove from group \"%1\"\n%2\n%3")
                  .arg(m_vdGroupToAssign->groupName(), loc("Failed!"),
                       QString::fromUtf8(sqlite3_errmsg(m_toolBox.database())));
    return false;
}

bool AssignmentMode::changeStore(PersonObj &person, bool add, QString &failure)
{
    const QString format = add ? QStringLiteral("Add to group \"%1\"\n%2\n%3")
                               : QStringLiteral("Remove from group \"%1\"\n%2\n%3");
    // Fills in the caller's message and returns false, so each failing step can leave with a
    // single return.
    const auto fail = [&](const QString &reason) {
        failure = format.arg(m_groupNameOfAssign, loc("Failed!"), reason);
        return false;
    };
    ContactServices &services = m_toolBox.contactServices();
    ContactStore *store = services.cnContactStore();
    if (!store)
        return fail(loc("area-contact-missing"));
    const QList<StoreGroup> groups = store->groupsMatchingPredicate(GroupPredicate::withIdentifiers({m_groupToAssignId}));
    if (groups.isEmpty()) {
        // Nothing to take the person out of; but a group that is gone
        // cannot take anyone in.
        if (!add)
            return true;
        return fail(loc("area-group-missing"));
    }
    // The flag is used twice: it is passed on when the contact is fetched, and after the save it
    // marks that done must load the list again.
    const bool individual = person.contactType() == individualCardType;
    const std::optional<StoreContact> contact =
        services.storeAccess().allocContactWithIdentifier(person.personId(), m_toolBox.allContactKeys(), individual);
    if (!contact)
        return fail(loc("area-contact-missing"));
    SaveRequest request;
    if (add)
        request.addMember(*contact, groups.first());
    else
        request.removeMember(*contact, groups.first());
    StoreError error;
    if (!services.storeAccess().executeSaveRequest(request, &error))
        return fail(error.message);
    // Counted only after a save went through. Removal from a group that no longer exists returned
    // true earlier without counting, so it causes no reload in done.
    ++m_cntGroupsChanged;
    if (individual)
        m_groupIndividualChanged = true;
    return true;
}

void AssignmentMode::failed(const QString &message)
{
    // During an all run no alert opens for each person; the counter lets assignAll put the failure
    // on the progress panel instead.
    ++m_assignErrors;
    if (!m_toolBox.assignAllMode())
        m_host.alert(QStringLiteral("%1, %2").arg(loc("Error"), loc("groups-title-assign")), message);
}

// All on, all off -----------------------------------------------------------------------------

QString AssignmentMode::runTitle() const
{
    return QStringLiteral("%1 (%2)").arg(loc("area-title-groups"), m_groupNameOfAssign);
}

QString AssignmentMode::modifiedText() const
{
    return QStringLiteral("%1 %2").arg(loc("area-modified")).arg(m_counterAssignedAll.load());
}

void AssignmentMode::buttonOnOffPressed(bool allOn)
{
    if (runBusy())
        return;
    m_assignToOn = allOn;
    const QString informative = loc(allOn ? "area-value-on" : "area-value-off");
    const QString message = QStringLiteral("%1\n\n%2").arg(runTitle(), loc("area-change-all"));
    // The sheet can outlive this object, hence the guarded pointer. The queued call starts the run
    // only after the sheet's handler has returned.
    QPointer<AssignmentMode> self(this);
    m_host.confirm(message, informative, [self] {
        if (self)
            QMetaObject::invokeMethod(self, &AssignmentMode::handleAssignAll, Qt::QueuedConnection);
    });
}

void AssignmentMode::handleAssignAll()
{
    // One run at a time: one worker, one panel, one open transaction.
    if (runBusy() || m_stopping.load())
        return;
    // Set before the thread starts, so that runBusy is already true while the worker has not yet
    // reached its first step.
    m_toolBox.setAssignAllMode(true);
    // Each run gets its own flag, shared with its worker by value: a late cancel of an old run
    // cannot stop a new one, and the flag lives as long as either side holds it.
    m_cancelAssignAll = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancelAssignAll;
    QThread *thread = QThread::create([this, cancel] { assignAllThread(cancel); });
    thread->setObjectName(QStringLiteral("assign all"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threadAssignAll = thread;
    thread->start(QThread::HighestPriority);
}

void AssignmentMode::cancel()
{
    // While a run is on, this only raises the flag; the worker sees it before its next row and
    // does the closing work itself. Otherwise the press goes to the panel.
    if (m_toolBox.assignAllMode()) {
        if (m_cancelAssignAll)
            m_cancelAssignAll->store(true);
        return;
    }
    m_host.progressPanel().initProgressbarAfterDelay();
}

void AssignmentMode::progressAssignStart()
{
    m_toolBox.setAssignAllMode(true);
    m_counterAssignedAll.store(0);
    m_host.closeCompetingWindows();
    m_host.handleToolBarButtonStatus();
    m_host.setListInteraction(false);
    m_host.setAllOnOffEnabled(false);

    StepProgressPanel &panel = m_host.progressPanel();
    StepProgressPanel::Run run;
    run.title = runTitle();
    run.withCancel = true;
    // The status lambdas read the counter when they are called, so the text follows the run.
    run.stepStatus = [this] { return modifiedText(); };
    run.successStatus = [this] {
        if (m_toolBox.rightToLeft())
            return QStringLiteral("(%1%2) %3").arg(loc("area-modified")).arg(m_counterAssignedAll.load()).arg(loc("Successful"));
        return QStringLiteral("%1 (%2)").arg(loc("Successful"), modifiedText());
    };
    run.successCloseMs = 1000;
    panel.setRun(run);
    panel.cancelPressed = [this] { cancel(); };
    const ListFilter::Counters &counters = m_model.counters();
    // With 120 entries and 20 removed the total is 101. The run calls showProgressArea once before
    // the rows, once for each and once after them: for 100 rows that is 102 calls, which lead from
    // -1 to 101 when each adds one.
    panel.setCurrentProgress(-1);
    panel.setTotalProgress(counters.entriesTotal - counters.entriesRemoved + 1);
}

void AssignmentMode::progressAssignStop()
{
    m_toolBox.setAssignAllMode(false);
    StepProgressPanel &panel = m_host.progressPanel();
    if (SCButtonImage *cancelButton = panel.progressCancel())
        cancelButton->hide();
    m_host.handleToolBarButtonStatus();
    m_host.setListInteraction(true);
    m_host.setAllOnOffEnabled(true);
    // A failed or cancelled panel keeps its message. A run that ended short, say at 90 of 101, is
    // set to 100 so that the following call completes it.
    if (!panel.progressFailed() && panel.currentProgress() != panel.totalProgress()) {
        panel.setCurrentProgress(panel.totalProgress() - 1);
        panel.showProgressArea();
    }
    m_host.reloadTableView();
    // Emitted last, when the mode flag is cleared and the controls are enabled again.
    Q_EMIT runEnded();
}

void AssignmentMode::assignAllThread(const std::shared_ptr<std::atomic<bool>> &cancel)
{
    // Runs a step on the main thread and waits for it, which is why steps may capture the worker's
    // locals by reference. The flag is tested again afterwards because it can go up during the
    // wait; false tells the caller to give up.
    const auto onMain = [this](const std::function<void()> &step) {
        if (!m_stopping.load())
            runOnMainAndWait(step);
        return !m_stopping.load();
    };
    const auto stop = [this] {
        // Queued without waiting, so this object may be gone when it runs; the guarded pointer
        // covers that.
        runOnMain([self = QPointer<AssignmentMode>(this)] {
            if (self)
                self->progressAssignStop();
        });
    };
    ShownList shown;
    if (!onMain([this, &shown] {
            progressAssignStart();
            // The worker loops over this copy, taken on the main thread, and so never walks the
            // model's own list from its thread.
            shown = m_model.tableArrays();
        }))
        return;
    StepProgressPanel &panel = m_host.progressPanel();
    const auto step = [&] {
        const bool goOn = onMain([&panel] { panel.showProgressArea(); });
        // The pause gives the main thread room between two waited steps to handle other events,
        // such as a press on Cancel.
        QThread::msleep(1);
        return goOn;
    };
    if (!step())
        return;
    m_counterModi = 0;
    // The run's database writes are grouped in transactions instead of being committed row by row.
    onMain([this] { m_toolBox.transaction(QStringLiteral("begin")); });

    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The panel's failed state is part of this condition, so one failure ends this section and
        // lets the later sections pass without work.
        for (qsizetype j = 0; j < shown.at(i).rows.size() && !panel.progressFailed(); ++j) {
            if (cancel->load() || m_stopping.load()) {
                const qint64 count = m_counterAssignedAll.load();
                const QString text = m_toolBox.rightToLeft()
                                         ? QStringLiteral("(%1%2) %3").arg(loc("area-modified")).arg(count).arg(loc("cancelled"))
                                         : QStringLiteral("%1 (%2 %3)").arg(loc("cancelled"), loc("area-modified")).arg(count);
                // The transaction is ended, not rolled back: rows changed before the cancel stay
                // changed, and the text gives their number.
                onMain([this] { m_toolBox.transaction(QStringLiteral("end")); });
                // The panel must be marked failed before stop, or progressAssignStop would move it
                // on to the total.
                onMain([&panel, text] { panel.progressFailedWithError(text); });
                stop();
                return;
            }
            onMain([this, i, j] { assignAll(i, j); });
            // The counter holds the rows changed since the last commit. The test for above zero
            // matters because 0 % commitEvery is 0 too, which would end and reopen the transaction
            // after rows that were left alone.
            if (m_counterModi > 0 && m_counterModi % commitEvery == 0) {
                onMain([this] {
                    m_toolBox.transaction(QStringLiteral("end"));
                    m_toolBox.transaction(QStringLiteral("begin"));
                });
                m_counterModi = 0;
            }
            if (!step())
                return;
        }
    }
    onMain([this] { m_toolBox.transaction(QStringLiteral("end")); });
    onMain([&panel] { panel.showProgressArea(); });
    stop();
}

void AssignmentMode::assignAll(qint64 shownSection, qint64 shownRow)
{
    if (!m_toolBox.assignMode())
        return;
    const ShownList &shown = m_model.tableArrays();
    // Turns the place in the shown list into the place in the full list, which assignGroupSection
    // expects: with a filter on, shown section 0 may be section 3 of the full list. A negative row
    // has no counterpart there.
    const qint64 row = m_model.rowInAllForSection(shownSection, shownRow);
    if (row < 0)
        return;
    const qint64 section = shown.at(shownSection).section;
    const PersonObj *person = m_model.personObjectInd(m_model.allArrays().positionAt(section, row), section);
    if (!person)
        return;
    // A row without a switch, or one that already shows the asked state,
    // is left alone without any store or database access.
    const bool inTarget = isLocalTarget() || person->containerId() == m_sourceOfAssign;
    // Each contact can join a local group; a store group takes only persons of its own container
    // that allow grouping.
    const bool takesGroups = isLocalTarget() || person->ssGrouping();
    if (!inTarget || !takesGroups || isMember(*person, m_groupToAssignId) == m_assignToOn)
        return;
    StepProgressPanel &panel = m_host.progressPanel();
    const bool result = assignGroupSection(section, row, 3);
    // A result other than the asked state means the write failed. Marking the panel as failed is
    // also what ends the worker's loop.
    if (panel.progressFailed() || result != m_assignToOn) {
        if (m_assignErrors >= 1)
            panel.progressFailedWithError(QStringLiteral("%1 (%2)").arg(loc("Failed!"), modifiedText()));
        return;
    }
    m_host.rowChanged(section, row);
    // Both counters rise only for rows really changed: this one runs through the whole run for the
    // status text, the other starts again at each commit.
    m_counterAssignedAll.fetch_add(1);
    ++m_counterModi;
}
