/*
 * Forwards alerts and the refresh flag straight to the toolbox, and cache writes and removals to
 * two callbacks that can be set later.
 */
#include "contacts/ToolBoxContactHost.h"

#include "core/ToolBox.h"

ToolBoxContactHost::ToolBoxContactHost(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

void ToolBoxContactHost::alertTitle(const QString &title, const QString &message, const QString &button)
{
    m_toolBox.alertTitle(title, message, button);
}

void ToolBoxContactHost::cacheContactInEdit(const StoreContact &contact, const QString &containerId,
                                            PersonObj *person, qint64 mode)
{
    // Calling an empty std::function throws, so without a writer the request is dropped.
    if (m_cacheWriter)
        m_cacheWriter(contact, containerId, person, mode);
}

bool ToolBoxContactHost::refreshOriginalDone() const
{
    return m_toolBox.refreshOriginalDone();
}

void ToolBoxContactHost::removeAonEntry(const QString &personId)
{
    if (m_aonRemover)
        m_aonRemover(personId);
}
