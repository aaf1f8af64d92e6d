/*
 * Turns the stored group and label texts of a mailing into default choices, into the list of
 * groups to hide, and into lines to show. A group entry is an identifier and a send type joined by
 * the field separator, and entries are joined by the list separator. An identifier names either a
 * group or, with a prefix, the "none" entry of a source. Sources the user has hidden are passed
 * over when defaults and hidden groups are built, but groupsText() still shows and keeps their
 * entries.
 */
#include "mailing/MailingChoices.h"

#include "contacts/ContainersModel.h"
#include "contactstore/StoreLabels.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "mailing/MailingFormats.h"

#include <QSet>

namespace {

// "To", "Cc" or the Bcc word for a stored send type (1, 2, 3); nothing for
// any other value.
QString sendTypeWord(const QString &stored)
{
    // Text that is no number gives a null string, and groupsText() then shows the name without a
    // send type.
    bool ok = false;
    const qint64 type = stored.toLongLong(&ok);
    if (!ok)
        return QString();
    switch (type) {
    case 1:
        return GlobalLoc::localized(QStringLiteral("person-to"));
    case 2:
        return GlobalLoc::localized(QStringLiteral("person-cc"));
    case 3: {
        const QString shortWord = GlobalLoc::localized(QStringLiteral("person-bcc-short"));
        // Getting the key itself back is taken as having no short form, so the long one is shown.
        return shortWord == QLatin1String("person-bcc-short") ? GlobalLoc::localized(QStringLiteral("person-bcc"))
                                                             : shortWord;
    }
    default:
        return QString();
    }
}

// The container's identifier follows directly: container "abc" has the entry "noneabc".
const QString nonePrefix = QStringLiteral("none");

} // namespace

QString MailingChoices::defaultGroups(const QList<ContainerObj> &containers, const QString &hiddenSources)
{
    QList<MailingFormats::GroupChoice> groups;
    for (const ContainerObj &container : containers) {
        if (ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources))
            continue;
        // The "none" entries are not added, so with this default hiddenGroupsForMailing() lists
        // them as hidden.
        for (const GroupObj &group : container.arrayGroups())
            groups.append({group.groupId(), 1});
    }
    return MailingFormats::groupsString(groups);
}

QString MailingChoices::defaultLabels(const AllLabels::LabelMap &census)
{
    QList<LabelsAllObj> others;
    for (auto it = census.cbegin(); it != census.cend(); ++it) {
        // Work and home are put in front below, even when the census lacks them; taking them here
        // as well would list them twice.
        if (it.key() != StoreLabels::Work && it.key() != StoreLabels::Home)
            others.append(it.value());
    }
    // Equal counts are ordered by label, so the result does not depend on chance: "b" with 5, "a"
    // with 5 and "c" with 7 become c, a, b.
    std::sort(others.begin(), others.end(), [](const LabelsAllObj &a, const LabelsAllObj &b) {
        if (a.counter() != b.counter())
            return a.counter() > b.counter();
        return a.label() < b.label();
    });
    QStringList labels = {StoreLabels::Work, StoreLabels::Home};
    for (const LabelsAllObj &label : others)
        labels.append(label.label());
    return MailingFormats::labelsString(labels);
}

QString MailingChoices::hiddenGroupsForMailing(const QString &groups, const QList<ContainerObj> &containers,
                                               const QString &hiddenSources)
{
    if (groups.isEmpty())
        return QString();
    // Only identifiers are compared; the send type plays no part. With "g1" chosen, a container
    // "abc" holding "g1" and "g2" hides "noneabc" and "g2".
    QSet<QString> chosen;
    for (const MailingFormats::GroupChoice &choice : MailingFormats::groupsFromString(groups))
        chosen.insert(choice.identifier);
    QStringList hidden;
    for (const ContainerObj &container : containers) {
        if (ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources))
            continue;
        const QString none = nonePrefix + container.containerId();
        if (!chosen.contains(none))
            hidden.append(none);
        for (const GroupObj &group : container.arrayGroups()) {
            if (!chosen.contains(group.groupId()))
                hidden.append(group.groupId());
        }
    }
    return StoredFormats::joinEntries(hidden, StoredFormats::listSeparator);
}

MailingChoices::GroupsText
MailingChoices::groupsText(const QString &groups, const QList<ContainerObj> &containers,
                           const std::function<std::optional<QString>(const QString &groupId)> &groupName)
{
    GroupsText text;
    QStringList kept;
    // Groups of one name in several address books, each sent as To, Cc or
    // Bcc: a line says which book and how, so that two lines never read
    // the same.
    const auto line = [](const QString &name, const QString &source, const QString &sendType) {
        // Both texts go in with one arg() call, so a "%2" inside a group's name is not replaced.
        // "Team" in "Office" sent as Cc reads "Team (Office) – Cc".
        const QString shown = source.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, source);
        return sendType.isEmpty() ? shown : QStringLiteral("%1 \u2013 %2").arg(shown, sendType);
    };
    for (const QString &entry : StoredFormats::splitEntries(groups, StoredFormats::listSeparator)) {
        const QStringList parts = entry.split(StoredFormats::fieldSeparator);
        if (parts.size() != 2)
            continue;
        const QString id = parts.first();
        const QString sendType = sendTypeWord(parts.at(1));
        // The bare word "none" names no source, so it goes on to the lookup as an ordinary
        // identifier.
        if (id.size() > 4 && id.startsWith(nonePrefix)) {
            const QString sourceId = id.mid(nonePrefix.size());
            const QString without = GlobalLoc::localized(QStringLiteral("filter-without"));
            // Stays the name when the source is not among the containers or has no name; the entry
            // is kept even then.
            QString name = without;
            for (const ContainerObj &container : containers) {
                if (container.containerId() == sourceId && !container.name().isEmpty())
                    name = containers.size() < 3 ? container.name()
                                                 : QStringLiteral("%1 (%2)").arg(without, container.name());
            }
            text.names.append(line(name, QString(), sendType));
            kept.append(entry);
            continue;
        }
        const std::optional<QString> name = groupName(id);
        // No name at all drops the entry from the cleaned text. An empty name keeps it there but
        // adds no line, so the names can be fewer than the kept entries and must not be matched to
        // them by index.
        if (!name)
            continue;
        if (!name->isEmpty()) {
            QString source;
            for (const ContainerObj &container : containers) {
                // The first container that has the group gives the source; when none has it, the
                // line shows no brackets.
                if (container.groupWithId(id)) {
                    source = container.name();
                    break;
                }
            }
            text.names.append(line(*name, source, sendType));
        }
        // The entry is kept as it was stored, even if its send type could not be read.
        kept.append(entry);
    }
    text.cleanedGroups = kept.join(StoredFormats::listSeparator);
    return text;
}

QStringList MailingChoices::labelsText(const QString &labels)
{
    QStringList shown;
    // The shown texts keep the stored order, which is the order of preference.
    for (const QString &label : MailingFormats::labelsFromString(labels))
        shown.append(StoreLabels::localizedStringForLabel(label));
    return shown;
}
