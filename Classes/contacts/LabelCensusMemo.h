#pragma once

#include "contactstore/ContactKey.h"
#include "contacts/LabelsAllObj.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The last label census with what it was counted from: the store revision,
// the mode, the hidden containers and the text that stands for a missing
// label. While all of them are the same, so is the census, and a refresh
// that found nothing changed does not count again. Also the labels of each
// contact counted, with the store's revision of the contact: a census after
// a change fetches only the contacts that changed. Any thread.
class LabelCensusMemo
{
public:
    using LabelMap = QHash<QString, LabelsAllObj>;
    struct Inputs
    {
        quint64 storeRevision = 0;
        qint64 mode = 0;
        QString hiddenSources;
        QString noLabelText;
        bool operator==(const Inputs &) const = default;
    };

    // The labels of a contact's non-empty values, as the store has them (a
    // missing label stays empty), at one revision of the contact.
    // Kept for every contact for the whole run: one list, which contacts
    // with the same labels share, as they share its texts.
    struct ContactLabels
    {
        quint64 revision = 0;
        // The labels of the phone numbers, then those of the e-mail addresses.
        QStringList labels;
        qsizetype phoneCount = 0;
    };
    using ContactLabelMap = QHash<QString, ContactLabels>;

    // The census counted from these inputs, if it is the last one.
    std::optional<QList<LabelMap>> find(const Inputs &inputs) const;
    // Inputs with store revision 0 (the store changed while counting) are
    // not kept.
    void remember(const Inputs &inputs, const QList<LabelMap> &labels);
    // The labels of the contacts of the last census, by unified identifier,
    // when it fetched these keys; empty otherwise.
    ContactLabelMap contactLabels(ContactKeys keys) const;
    // Replaces them with those of a census that fetched these keys.
    void rememberContacts(ContactKeys keys, ContactLabelMap labels);

private:
    mutable std::mutex m_mutex;
    Inputs m_inputs;
    QList<LabelMap> m_labels;
    ContactKeys m_contactKeys;
    ContactLabelMap m_contacts;
};
