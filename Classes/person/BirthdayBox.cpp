/*
 * Keeps the registered factory in a function-local static and hands it the tool box; without a
 * factory the result is null.
 */
#include "person/BirthdayBox.h"

namespace {
BirthdayBox::Factory &factory()
{
    static BirthdayBox::Factory registered;
    return registered;
}
} // namespace

std::unique_ptr<BirthdayBox> BirthdayBox::initWithToolBox(ToolBox *toolBox)
{
    return factory() ? factory()(toolBox) : nullptr;
}

void BirthdayBox::setFactory(Factory factory_)
{
    factory() = std::move(factory_);
}
