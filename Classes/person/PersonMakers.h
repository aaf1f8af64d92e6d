#pragma once

// Registers how the person card subsystem's objects are made: the birthday
// calculator of the shared services object, the two person panes and the
// photo window the mailing opens. Call once at start, before the shared
// services object exists.
class PersonMakers
{
public:
    static void install();
};
