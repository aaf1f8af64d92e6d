/*
 * Keeps one registered factory for the detail pane, so that callers can create it without knowing
 * the implementing class.
 */
#include "mailing/DetailViewController.h"

namespace {
DetailViewController::Factory &factory()
{
    static DetailViewController::Factory registered;
    return registered;
}
} // namespace

std::unique_ptr<DetailViewController> DetailViewController::create()
{
    return factory() ? factory()() : nullptr;
}

void DetailViewController::setFactory(Factory factory_)
{
    factory() = std::move(factory_);
}
