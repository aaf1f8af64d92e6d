#pragma once

// The mail library needs its platform services (time, sockets, random
// numbers) installed once per process before any use.
class VmimePlatform
{
public:
    static void ensureInstalled();
};
