/*
 * Derives from a person record the name the list shows and sorts by, the copy for the person card
 * and the archive for its fingerprint. The name methods only choose among names already stored in
 * the record, by the settings passed in, so changed settings need no refilled records. The group
 * methods work in place on one list of memberships, and namesOfGroups joins it in whatever order
 * it has then, so a sorted text needs sortGroupsByName first.
 */
#include "contacts/PersonObj.h"

#include "foundation/Archive.h"

#include <algorithm>

namespace {

// Each element is keyed by its index, so the same entries in another order encode differently. An
// empty list gives an empty archive.
template <typename Record>
Archive archiveOfList(const QList<Record> &records)
{
    Archive list;
    for (qsizetype i = 0; i < records.size(); ++i) {
        Archive element;
        records.at(i).encodeWithCoder(element);
        list.add(QString::number(i), element);
    }
    return list;
}

void addWhenSet(Archive &coder, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        coder.add(key, value);
}

} // namespace

PersonObj PersonObj::copy() const
{
    PersonObj copied = *this;
    const PersonObj fresh;
    copied.m_labelPhone = fresh.m_labelPhone;
    copied.m_labelMail = fresh.m_labelMail;
    // The test keeps a record without a card part from getting one just to hold empty image data.
    // setMailing makes the same kind of test itself.
    if (copied.m_card.isMade())
        copied.m_card.edit().nsImageData = fresh.nsImageData();
    copied.setMailing(fresh.mailing());
    return copied;
}

// None of the fields that copy() resets is written here, so a copy encodes like its source.
void PersonObj::encodeWithCoder(Archive &coder) const
{
    coder.add(QStringLiteral("nrType"), m_nrType);
    coder.add(QStringLiteral("personId"), m_personId);
    const CardPart &card = m_card.get();
    if (card.birthday) {
        Archive birthday;
        card.birthday->encodeWithCoder(birthday);
        coder.add(QStringLiteral("birthday"), birthday);
    } else {
        // Unlike the unset texts, which are left out, an absent birthday keeps its key with a null
        // value.
        coder.addNull(QStringLiteral("birthday"));
    }
    coder.add(QStringLiteral("arrayDates"), archiveOfList(card.arrayDates));
    addWhenSet(coder, QStringLiteral("containerId"), m_containerId);
    Archive names;
    m_names.encodeWithCoder(names);
    coder.add(QStringLiteral("names"), names);
    addWhenSet(coder, QStringLiteral("notes"), m_notes);
    addWhenSet(coder, QStringLiteral("state"), card.state);
    coder.add(QStringLiteral("isPerson"), m_isPerson);
    coder.add(QStringLiteral("ageDead"), m_ageDead);
    coder.add(QStringLiteral("profilePhoto"), m_profilePhoto);
    // An empty link is left out just like an absent one, although addContainer tells the two
    // apart.
    if (const std::optional<QString> &connectId = m_shown.get().connectId)
        addWhenSet(coder, QStringLiteral("connectId"), *connectId);
    coder.add(QStringLiteral("arrayPhone"), archiveOfList(card.arrayPhone));
    coder.add(QStringLiteral("arrayEmail"), archiveOfList(card.arrayEmail));
    coder.add(QStringLiteral("arrayUrl"), archiveOfList(card.arrayUrl));
    coder.add(QStringLiteral("arrayIM"), archiveOfList(card.arrayIM));
    coder.add(QStringLiteral("arraySocial"), archiveOfList(card.arraySocial));
    coder.add(QStringLiteral("arrayAddress"), archiveOfList(card.arrayAddress));
}

QString PersonObj::deathMark(qint64 ageDead, bool deathAsCross)
{
    return (deathAsCross ? QStringLiteral(u"\u271D") : QStringLiteral(u"\u262E\uFE0E")) + QString::number(ageDead);
}

QString PersonObj::displayName(const NameDisplaySettings &settings) const
{
    // With displayOrdering 0 and defaultDisplayOrdering 2 the order is 2, which takes the family
    // name first. Every value but 1 does.
    const qint64 order = settings.displayOrdering == 0 ? settings.defaultDisplayOrdering : settings.displayOrdering;
    const QString &base = order == 1 ? m_displayFirstName : m_displayLastName;
    const QString mark = m_ageDead > 0 ? deathMark(m_ageDead, settings.deathAsCross) : QString();
    const QString company = m_names.company();

    if (settings.companyInList && m_isPerson && !company.isEmpty()) {
        if (mark.isEmpty())
            return QStringLiteral("%1 (%2)").arg(base, company);
        // The arg() call with several arguments fills all markers in one pass, so a "%2" inside a
        // name stays as it is. "Ann", 83 and "Mill" give "Ann (✝83, Mill)".
        return QStringLiteral("%1 (%2, %3)").arg(base, mark, company);
    }
    if (mark.isEmpty())
        return base;
    return QStringLiteral("%1 (%2)").arg(base, mark);
}

QString PersonObj::sortName(const NameDisplaySettings &settings) const
{
    return settings.sortByLastName ? m_sortLastName : m_sortFirstName;
}

void PersonObj::sortGroupsByName()
{
    if (m_arrayGroups.size() < 2)
        return;
    // Stable, so groups whose names compare equal keep the order they were added in.
    std::stable_sort(m_arrayGroups.begin(), m_arrayGroups.end(), [](const AssignedObj &a, const AssignedObj &b) {
        return QString::localeAwareCompare(a.groupName(), b.groupName()) < 0;
    });
}

void PersonObj::removeDuplicateGroups()
{
    // Runs from the end so that a removal shifts only entries already checked: groups 7, 7, 7 lose
    // index 2, then index 1. An empty list starts at -1 and is left alone.
    for (qsizetype i = m_arrayGroups.size() - 1; i >= 1; --i) {
        if (m_arrayGroups.at(i).groupId() == m_arrayGroups.at(i - 1).groupId())
            m_arrayGroups.removeAt(i);
    }
}

QString PersonObj::namesOfGroups() const
{
    QStringList names;
    for (const AssignedObj &group : m_arrayGroups) {
        if (!group.groupName().isEmpty())
            names.append(group.groupName());
    }
    return names.join(QStringLiteral(", "));
}
