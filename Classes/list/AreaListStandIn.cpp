/*
 * Answers a load request synchronously: the completion callback runs inside the call.
 */
#include "list/AreaListStandIn.h"

void AreaListStandIn::handleLoadLaunch()
{
    m_firstStartupCompleted = true;
    if (m_loadCompleted)
        m_loadCompleted();
}
