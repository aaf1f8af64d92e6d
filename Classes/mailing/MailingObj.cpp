/*
 * Moves a recipient row's pending statement from none to update.
 */
#include "mailing/MailingObj.h"

void MailingObj::markChanged()
{
    if (m_modi == Stored)
        m_modi = Update;
}
