#pragma once

// Receives the change notifications of the contact store; the contact list
// controller implements it and decides whether and when to refresh.
class StoreChangeListener
{
public:
    virtual ~StoreChangeListener() = default;
    // Called on the main thread for every change notification. It only
    // records state and schedules work; it must return at once.
    virtual void cnContactStoreDidChange() = 0;
};
