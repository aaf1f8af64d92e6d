#pragma once

#include "contactstore/ContactKey.h"
#include "contactstore/ContactPredicate.h"

// A contact fetch: which contacts, which keys, and whether linked cards are
// joined into one unified contact (the default) or returned one by one.
struct ContactFetchRequest
{
    ContactPredicate predicate = ContactPredicate::all();
    ContactKeys keysToFetch;
    bool unifyResults = true;
};
