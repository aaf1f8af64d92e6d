/*
 * Keeps one factory for the whole process in a function-local static, created on first use;
 * create() returns null until one is set.
 */
#include "person/AbPersonViewController.h"

namespace {
AbPersonViewController::Factory &factory()
{
    static AbPersonViewController::Factory registered;
    return registered;
}
} // namespace

std::unique_ptr<AbPersonViewController> AbPersonViewController::create()
{
    return factory() ? factory()() : nullptr;
}

void AbPersonViewController::setFactory(Factory factory_)
{
    factory() = std::move(factory_);
}
