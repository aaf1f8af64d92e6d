#include "AllLabels.h"

#include "AppLog.h"
#include "ContactServices.h"
#include "ContactStore.h"
#include "ContainersModel.h"
#include "GlobalLoc.h"
#include "LabelCensusMemo.h"
#include "StoredFormats.h"

namespace {

constexpr qint64 phonesOnly = 1;
constexpr qint64 emailsOnly = 2;
constexpr qint64 timingSlot = 10;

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
    inputs.noLabelText = GlobalLoc::localized(QStringLiteral("Email"));
    if (memo) {
        inputs.storeRevision = store->storeRevision();
        if (std::optional<QList<LabelMap>> known = memo->find(inputs))
            return *std::move(known);
    }
    AppLog::timeMeasurementNr(timingSlot, 1);

    const bool withPhones = mode != emailsOnly;
    const bool withEmails = mode != phonesOnly;
    ContactKeys keys;
    if (withPhones)
        keys |= ContactKey::PhoneNumbers;
    if (withEmails)
        keys |= ContactKey::EmailAddresses;
    const QString &hidden = inputs.hiddenSources;
    const QString &noEmailLabel = inputs.noLabelText;

    for (const StoreContainer &container : store->containersMatchingPredicate(ContainerPredicate::all())) {
        if (ContainersModel::isHiddenSourceIn(container.identifier(), hidden))
            continue;
        // A contact linked across containers is counted once per container.
        const QList<StoreContact> contacts =
            store->unifiedContactsMatchingPredicate(ContactPredicate::inContainer(container.identifier()), keys);
        for (const StoreContact &contact : contacts) {
            if (withPhones) {
                for (const auto &phone : contact.phoneNumbers()) {
                    if (!phone.value.isEmpty())
                        count(phones, phone.label.isEmpty() ? QStringLiteral("#") : phone.label);
                }
            }
            if (withEmails) {
                for (const auto &email : contact.emailAddresses()) {
                    if (!email.value.isEmpty())
                        count(emails, email.label.isEmpty() ? noEmailLabel : email.label);
                }
            }
        }
    }
    AppLog::timeMeasurementNr(timingSlot, 2);
    if (memo) {
        // Counted while the store changed: it stands for no revision.
        if (store->storeRevision() != inputs.storeRevision)
            inputs.storeRevision = 0;
        memo->remember(inputs, {phones, emails});
    }
    return {phones, emails};
}
