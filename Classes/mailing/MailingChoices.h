#pragma once

#include "contacts/AllLabels.h"
#include "contacts/ContainerObj.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The group and label choices of a mailing as the mailing window fills,
// shows and cleans them. Identifiers are compared by whole entries.
class MailingChoices
{
public:
    // Every group of every shown source, all as To; the program's own
    // groups come last because their pseudo-source is the model's last.
    static QString defaultGroups(const QList<ContainerObj> &containers, const QString &hiddenSources);
    // Work, then home, then the other e-mail labels in use (most used
    // first).
    static QString defaultLabels(const AllLabels::LabelMap &census);

    // The groups the contact list hides in mailing mode so that it shows
    // exactly the mailing's groups: of every shown source its "none" entry
    // and its groups, unless chosen. Nothing is hidden without groups.
    static QString hiddenGroupsForMailing(const QString &groups, const QList<ContainerObj> &containers,
                                          const QString &hiddenSources);

    // The shown names of the mailing's groups and the cleaned group text:
    // entries that are malformed, or name a group that exists neither in
    // the store nor among the program's own groups, are dropped.
    struct GroupsText
    {
        QStringList names;
        QString cleanedGroups;
    };
    // `groupName` answers a group's name, nothing when the group is gone;
    // an entry whose name cannot be looked up (a failed query) answers an
    // empty name and is kept.
    static GroupsText groupsText(const QString &groups, const QList<ContainerObj> &containers,
                                 const std::function<std::optional<QString>(const QString &groupId)> &groupName);
    // The preferred labels as shown texts, in order.
    static QStringList labelsText(const QString &labels);
};
