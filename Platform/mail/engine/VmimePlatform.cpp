/*
 * Sets vmime's POSIX handler through call_once, so a caller arriving during installation waits for
 * it.
 */
#include "mail/engine/VmimePlatform.h"

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

#include <mutex>

void VmimePlatform::ensureInstalled()
{
    static std::once_flag once;
    std::call_once(once, []() { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}
