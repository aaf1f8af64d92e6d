/*
 * Keeps one replaceable factory for person cards; create() calls it and gives null while none, or
 * an empty one, is set.
 */
#include "person/WmPersonViewController.h"

namespace {
WmPersonViewController::Factory &factory()
{
    static WmPersonViewController::Factory registered;
    return registered;
}
} // namespace

std::unique_ptr<WmPersonViewController> WmPersonViewController::create()
{
    return factory() ? factory()() : nullptr;
}

void WmPersonViewController::setFactory(Factory factory_)
{
    factory() = std::move(factory_);
}
