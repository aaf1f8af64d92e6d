/*
 * Picks the addresses of one recipient and decides whether a person falls under a mailing's chosen
 * groups. For the addresses, determineAddressOrNumber turns the contact into candidates, then
 * either re-checks the user's entries against them or takes the first preferred label that
 * matches. The group test in personInMailingGroup stands apart from this and yields the send type
 * that an automatic entry can take over.
 */
#include "mailing/AddressChoice.h"

#include "contacts/PersonObj.h"
#include "core/StoredFormats.h"
#include "mailing/MailingFormats.h"

namespace {

// The send type of a new automatic entry: a choice the user made survives,
// one that came from a group follows the group.
MailingAonObj automaticEntryTemplate(const QList<MailingAonObj> &current, qint64 sendType)
{
    MailingAonObj entry;
    entry.setState(1);
    bool shared = !current.isEmpty();
    for (const MailingAonObj &other : current)
        shared = shared && other.sendType() == current.first().sendType();
    // Entries that agree pass their send type on. With two entries of type 2 and a group type of
    // 3, the new entry gets 3 if the first entry's determSendType is 0, and keeps 2 if it is not
    // or if no group type is known.
    if (shared) {
        const qint64 determined = current.first().determSendType();
        entry.setDetermSendType(determined);
        entry.setSendType(sendType != AddressChoice::noSendType && determined == 0 ? sendType
                                                                                   : current.first().sendType());
    } else {
        entry.setDetermSendType(0);
        entry.setSendType(sendType == AddressChoice::noSendType ? 1 : sendType);
    }
    return entry;
}

// Entries that are no longer on the contact are kept with state 0 instead of being dropped. Of two
// entries with one found, anyFound is true and usable is false. An empty list would come out as
// usable, so the caller handles that case before calling.
AddressChoice::Result recheckUserChoice(const QList<MailingAonObj> &current, const QList<MailingLvObj> &candidates)
{
    AddressChoice::Result result;
    result.determAoN = 1;
    bool all = true;
    for (const MailingAonObj &old : current) {
        MailingAonObj entry = old;
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [&](const MailingLvObj &c) { return c.search() == old.value(); });
        if (found != candidates.cend()) {
            // The match is made on the address alone, so a label changed on the contact is taken
            // over here.
            entry.setLabel(found->label());
            entry.setValue(found->value());
            entry.setState(1);
            result.anyFound = true;
        } else {
            entry.setState(0);
            all = false;
        }
        result.entries.append(entry);
    }
    result.usable = all;
    return result;
}

} // namespace

QList<MailingLvObj> AddressChoice::candidatesOf(const PersonObj &person)
{
    const QStringList labels = StoredFormats::splitEntries(person.labelMail(), StoredFormats::searchSeparator);
    const QStringList values = StoredFormats::splitEntries(person.valueMail(), StoredFormats::searchSeparator);
    QList<MailingLvObj> candidates;
    // The addresses set the length of the list. Where the labels are fewer, value(i) gives an
    // empty label and the address still becomes a candidate.
    for (qsizetype i = 0; i < values.size(); ++i)
        candidates.append(MailingLvObj::lvObjWithLabel(labels.value(i), values.at(i), values.at(i)));
    return candidates;
}

AddressChoice::Result AddressChoice::determineAddressOrNumber(const QList<MailingAonObj> &current, qint64 determAoN,
                                                              const QString &labels, qint64 sendType,
                                                              const PersonObj &person)
{
    Result result;
    if (determAoN == 2) {
        result.determAoN = 2;
        return result;
    }
    const QList<MailingLvObj> candidates = candidatesOf(person);
    // An empty user choice gives the default result, whose determAoN is 0.
    if (determAoN == 1)
        return current.isEmpty() ? result : recheckUserChoice(current, candidates);
    if (labels.isEmpty())
        return result;

    MailingAonObj entry = automaticEntryTemplate(current, sendType);
    // The preferences form the outer loop, so their order beats the order on the contact: with
    // "work" before "home", a contact listing home first still gives the work address. Preferences
    // the contact lacks are skipped.
    for (const QString &label : MailingFormats::labelsFromString(labels)) {
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [&](const MailingLvObj &c) { return c.label() == label; });
        if (found == candidates.cend())
            continue;
        entry.setLabel(found->label());
        entry.setValue(found->value());
        result.entries.append(entry);
        result.usable = true;
        result.anyFound = true;
        break;
    }
    return result;
}

AddressChoice::Membership AddressChoice::personInMailingGroup(const PersonObj &person, const QString &groups,
                                                              bool withToCcBcc)
{
    const QList<MailingFormats::GroupChoice> chosen = MailingFormats::groupsFromString(groups);
    // The pointer returned leads into the list above and is valid only while that list lives.
    const auto lookup = [&](const QString &identifier) -> const MailingFormats::GroupChoice * {
        for (const MailingFormats::GroupChoice &choice : chosen) {
            if (choice.identifier == identifier)
                return &choice;
        }
        return nullptr;
    };

    Membership membership;
    // Only a person without groups is tested against the "none" choice; one with groups that are
    // not chosen is no member.
    if (person.arrayGroups().isEmpty()) {
        if (const auto *choice = lookup(QStringLiteral("none") + person.containerId())) {
            membership.member = true;
            membership.sendType = choice->sendType;
        }
        return membership;
    }
    for (const AssignedObj &group : person.arrayGroups()) {
        const auto *choice = lookup(group.groupId());
        if (!choice)
            continue;
        if (!membership.member) {
            membership.member = true;
            membership.sendType = choice->sendType;
            if (!withToCcBcc)
                break;
        } else if (choice->sendType != membership.sendType) {
            // A disagreement is final, so the loop can stop: groups of types 2, 2 and 3 give 2, 2
            // and then 1.
            membership.sendType = 1;
            break;
        }
    }
    return membership;
}
