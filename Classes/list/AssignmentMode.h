#pragma once

#include "contacts/AssignedObj.h"
#include "contacts/GroupObj.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class AssignmentHost;
class ContactListModel;
class PersonObj;
class QThread;
class ToolBox;

// Group assignment mode: every shown contact gets a switch that puts it
// into one group (of an address book, or one of the program's own) or takes
// it out; all shown contacts at once on a worker that hands each row to the
// main thread. Store groups are changed through save requests of the
// contact store (only the group's member lines change), own groups in the
// cache table, with bound values.
//
// A failure leaves switch, memberships and counts as they were, counts in
// assignErrors and is shown: by an alert outside a run, by the run's failure
// text inside one.
class AssignmentMode : public QObject
{
    Q_OBJECT
public:
    AssignmentMode(ToolBox &toolBox, ContactListModel &model, AssignmentHost &host, QObject *parent = nullptr);
    ~AssignmentMode() override;

    // Enters the mode on "assignGroup" with "container£§-type£§-group£§-name£§-count";
    // anything else is ignored. Answers whether the mode was entered.
    bool controlBack(const QString &word, const QString &parameter);
    // Leaves the mode (Done); also ends a mailing review's switches.
    void done();

    // A row switch showing `shownOn` was pressed at a full-list place.
    void switchChanged(qint64 allSection, qint64 allRow, bool shownOn);
    // Adds (assignToOn) or removes one person; answers assignToOn on
    // success and its opposite on failure. Mode 2 from a switch, 3 from a run.
    bool assignGroupSection(qint64 allSection, qint64 allRow, qint64 mode);

    // All on (true) or all off: asks first, then runs.
    void buttonOnOffPressed(bool allOn);
    void handleAssignAll();
    // The run's cancel button.
    void cancel();
    bool runBusy() const;

    // Memberships edited elsewhere (the membership editor saved a person).
    void updateCountOfAssign(const QList<AssignedObj> &newGroups, const QList<AssignedObj> &oldGroups);

    // State.
    bool isOn() const;
    QString sourceOfAssign() const { return m_sourceOfAssign; }
    QString groupToAssignId() const { return m_groupToAssignId; }
    QString groupNameOfAssign() const { return m_groupNameOfAssign; }
    bool isLocalTarget() const;
    qint64 countOfAssign() const { return m_countOfAssign; }
    bool assignToOn() const { return m_assignToOn; }
    void setAssignToOn(bool on) { m_assignToOn = on; }
    qint64 assignErrors() const { return m_assignErrors; }
    qint64 cntGroupsChanged() const { return m_cntGroupsChanged; }
    bool groupIndividualChanged() const { return m_groupIndividualChanged; }
    qint64 counterAssignedAll() const { return m_counterAssignedAll.load(); }

    // Rows changed between two commits of an own-group run.
    static constexpr qint64 commitEvery = 50;

Q_SIGNALS:
    // The all-on or all-off run ended (completed, cancelled or failed).
    void runEnded();

private:
    bool addLocal(PersonObj &person, const AssignedObj &membership, QString &failure);
    bool removeLocal(PersonObj &person, QString &failure);
    bool changeStore(PersonObj &person, bool add, QString &failure);
    bool writeVdGroups(const PersonObj &person, const QStringList &groupIds);
    void failed(const QString &message);
    void assignAllThread(const std::shared_ptr<std::atomic<bool>> &cancel);
    void assignAll(qint64 shownSection, qint64 shownRow);
    void progressAssignStart();
    void progressAssignStop();
    QString runTitle() const;
    QString modifiedText() const;
    void storeMemberCount();

    ToolBox &m_toolBox;
    ContactListModel &m_model;
    AssignmentHost &m_host;

    QString m_sourceOfAssign;
    QString m_groupToAssignId;
    QString m_groupNameOfAssign;
    std::optional<GroupObj> m_vdGroupToAssign;
    qint64 m_countOfAssign = 0;
    bool m_assignToOn = false;
    qint64 m_assignErrors = 0;
    qint64 m_cntGroupsChanged = 0;
    bool m_groupIndividualChanged = false;
    std::atomic<qint64> m_counterAssignedAll{0};
    qint64 m_counterModi = 0;

    QPointer<QThread> m_threadAssignAll;
    std::shared_ptr<std::atomic<bool>> m_cancelAssignAll;
    std::atomic<bool> m_stopping{false};
};
