/*
 * Holds one census and one set of contact labels, each replaced as a whole and copied out under
 * the mutex.
 */
#include "contacts/LabelCensusMemo.h"

std::optional<QList<LabelCensusMemo::LabelMap>> LabelCensusMemo::find(const Inputs &inputs) const
{
    std::lock_guard lock(m_mutex);
    // Revision 0 is also what a new memo starts with, so without this test default inputs would
    // match a census never made.
    if (inputs.storeRevision == 0 || !(inputs == m_inputs))
        return std::nullopt;
    return m_labels;
}

void LabelCensusMemo::remember(const Inputs &inputs, const QList<LabelMap> &labels)
{
    std::lock_guard lock(m_mutex);
    m_inputs = inputs;
    m_labels = inputs.storeRevision == 0 ? QList<LabelMap>() : labels;
}

LabelCensusMemo::ContactLabelMap LabelCensusMemo::contactLabels(ContactKeys keys) const
{
    std::lock_guard lock(m_mutex);
    return keys == m_contactKeys ? m_contacts : ContactLabelMap();
}

void LabelCensusMemo::rememberContacts(ContactKeys keys, ContactLabelMap labels)
{
    std::lock_guard lock(m_mutex);
    m_contactKeys = keys;
    m_contacts = std::move(labels);
}
