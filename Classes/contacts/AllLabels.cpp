/*
 * Tallies how many non-empty phone numbers and e-mail addresses carry each label, going container
 * by container through the contact store. A census runs in two stages: each contact is first
 * reduced to a compact list of raw labels, then that list is added to the phone and e-mail maps. A
 * memo can save work at two levels, by answering the whole census when its inputs are the same, or
 * by supplying the label lists of contacts whose revision has not moved. Without a memo every
 * contact of the visible containers is fetched.
 */
#include "contacts/AllLabels.h"

#include "core/AppLog.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContainersModel.h"
#include "core/GlobalLoc.h"
#include "contacts/LabelCensusMemo.h"
#include "core/StoredFormats.h"
#include "foundation/KeptText.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr qint64 phonesOnly = 1;
constexpr qint64 emailsOnly = 2;
constexpr qint64 timingSlot = 10;

// Labels are a handful of texts, and their lists a handful of
// combinations, shared by tens of thousands of contacts: each is kept once.
QString keptLabel(QSet<QString> &texts, const QString &label)
{
    const auto known = texts.constFind(label);
    return known != texts.cend() ? *known : *texts.insert(keptText(label));
}

QStringList keptList(QSet<QStringList> &lists, const QStringList &list)
{
    // Lists match by content and order: two contacts with home then work share one list, while
    // work then home is another.
    const auto known = lists.constFind(list);
    return known != lists.cend() ? *known : *lists.insert(list);
}

// Phone labels come first, e-mail labels after them, and phoneCount marks the border. Two numbers
// labelled home and nothing, plus one address labelled work, give [home, "", work] with phoneCount
// 2. An entry with an empty value is left out, but an empty label stays in, because the tally
// still has to count it.
LabelCensusMemo::ContactLabels labelsOf(const StoreContact &contact, bool withPhones, bool withEmails,
                                        QSet<QString> &texts, QSet<QStringList> &lists)
{
    LabelCensusMemo::ContactLabels labels;
    labels.revision = contact.revision();
    const auto nonEmpty = [](const auto &values) {
        return std::count_if(values.cbegin(), values.cend(), [](const auto &v) { return !v.value.isEmpty(); });
    };
    const qsizetype phones = withPhones ? nonEmpty(contact.phoneNumbers()) : 0;
    const qsizetype emails = withEmails ? nonEmpty(contact.emailAddresses()) : 0;
    // The revision is already set, so a contact with nothing to count can be remembered too and
    // need not be fetched next time.
    if (phones + emails == 0)
        return labels;
    QStringList list;
    list.reserve(phones + emails);
    if (withPhones) {
        for (const auto &phone : contact.phoneNumbers()) {
            if (!phone.value.isEmpty())
                list.append(keptLabel(texts, phone.label));
        }
    }
    labels.phoneCount = list.size();
    if (withEmails) {
        for (const auto &email : contact.emailAddresses()) {
            if (!email.value.isEmpty())
                list.append(keptLabel(texts, email.label));
        }
    }
    labels.labels = keptList(lists, list);
    return labels;
}

} // namespace

void AllLabels::count(LabelMap &map, const QString &label)
{
    auto it = map.find(label);
    if (it != map.end()) {
        it->setCounter(it->counter() + 1);
        return;
    }
    LabelsAllObj entry;
    entry.setLabel(label);
    entry.setCounter(1);
    map.insert(label, entry);
}

QList<AllLabels::LabelMap> AllLabels::readAllLabels(qint64 mode, ContactServices *toolBox, LabelCensusMemo *memo)
{
    LabelMap phones;
    LabelMap emails;
    ContactStore *store = toolBox ? toolBox->cnContactStore() : nullptr;
    if (!store)
        return {phones, emails};
    LabelCensusMemo::Inputs inputs;
    inputs.mode = mode;
    inputs.hiddenSources = StoredFormats::getUserDefaultsString(QStringLiteral("settingsHiddenSources"));
    // Part of the inputs because this text becomes a key of the e-mail map: the same contacts give
    // another result once the translation differs.
    inputs.noLabelText = GlobalLoc::localized(QStringLiteral("Email"));
    if (memo) {
        // Read before any contact, so that the comparison after the loop notices a change made
        // during the census.
        inputs.storeRevision = store->storeRevision();
        if (std::optional<QList<LabelMap>> known = memo->find(inputs))
            return *std::move(known);
    }
    AppLog::timeMeasurementNr(timingSlot, 1);

    // Any mode other than 1 and 2 counts both kinds.
    const bool withPhones = mode != emailsOnly;
    const bool withEmails = mode != phonesOnly;
    ContactKeys keys;
    if (withPhones)
        keys |= ContactKey::PhoneNumbers;
    if (withEmails)
        keys |= ContactKey::EmailAddresses;
    const QString &hidden = inputs.hiddenSources;
    const QString &noEmailLabel = inputs.noLabelText;
    // Placeholders for empty labels are put in here and not in the lists, so remembered lists stay
    // usable when the translated text changes.
    const auto tally = [&](const LabelCensusMemo::ContactLabels &labels) {
        for (qsizetype i = 0; i < labels.labels.size(); ++i) {
            const QString &label = labels.labels.at(i);
            if (i < labels.phoneCount)
                count(phones, label.isEmpty() ? QStringLiteral("#") : label);
            else
                count(emails, label.isEmpty() ? noEmailLabel : label);
        }
    };
    // Contacts whose revision is still the one their labels were read at
    // are not fetched again.
    const LabelCensusMemo::ContactLabelMap known = memo ? memo->contactLabels(keys) : LabelCensusMemo::ContactLabelMap();
    // Starts empty and takes only contacts met in this run, so those deleted or now in hidden
    // containers are not carried forward.
    LabelCensusMemo::ContactLabelMap seen;
    if (memo)
        seen.reserve(known.size());
    QSet<QString> labelTexts;
    QSet<QStringList> labelLists;
    const auto fetchAndTally = [&](const ContactPredicate &predicate) {
        for (const StoreContact &contact : store->unifiedContactsMatchingPredicate(predicate, keys)) {
            const LabelCensusMemo::ContactLabels labels =
                labelsOf(contact, withPhones, withEmails, labelTexts, labelLists);
            tally(labels);
            if (memo)
                seen.insert(contact.identifier(), labels);
        }
    };

    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        if (ContainersModel::isHiddenSourceIn(container.identifier(), hidden))
            continue;
        // A contact linked across containers is counted once per container.
        const ContactPredicate inContainer = ContactPredicate::inContainer(container.identifier());
        if (known.isEmpty()) {
            fetchAndTally(inContainer);
            continue;
        }
        QStringList changed;
        for (const ContactRevision &contact : store->contactRevisions(inContainer, true)) {
            const auto labels = known.constFind(contact.identifier);
            // Revision 0 never counts as a match, so such a contact is fetched each time.
            if (contact.revision == 0 || labels == known.constEnd() || labels->revision != contact.revision) {
                changed.append(contact.identifier);
                continue;
            }
            tally(*labels);
            seen.insert(contact.identifier, *labels);
        }
        if (!changed.isEmpty())
            fetchAndTally(ContactPredicate::withIdentifiers(changed));
    }
    // Kept even if the store changed meanwhile, since each list carries its own contact's revision
    // and is checked against it next time.
    if (memo)
        memo->rememberContacts(keys, std::move(seen));
    AppLog::timeMeasurementNr(timingSlot, 2);
    if (memo) {
        // Counted while the store changed: it stands for no revision.
        if (store->storeRevision() != inputs.storeRevision)
            inputs.storeRevision = 0;
        memo->remember(inputs, {phones, emails});
    }
    return {phones, emails};
}
