/*
 * Answers the refresh from the row count of the cache table, and on a load starts a refresh unless
 * the toolbox reports the original one done.
 */
#include "contacts/LaunchRefreshHost.h"

#include "contacts/ContactRefresh.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"

LaunchRefreshHost::LaunchRefreshHost(ToolBox &toolBox, ContactRefresh &refresh)
    : m_toolBox(toolBox), m_refresh(refresh)
{
}

bool LaunchRefreshHost::listIsEmpty() const
{
    return m_toolBox.entriesInTable(QStringLiteral("tableCache2")) == 0;
}

void LaunchRefreshHost::handleLoadLaunch()
{
    if (!m_toolBox.refreshOriginalDone())
        m_refresh.handleRefreshContacts();
}

void LaunchRefreshHost::refreshFailed(const QString &message)
{
    // Nothing resets the flag, so later failures reported to this object stay silent.
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_toolBox.alertOnMain({GlobalLoc::localized(QStringLiteral("refresh-failed")), message});
}
