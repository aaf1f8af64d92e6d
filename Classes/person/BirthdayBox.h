#pragma once

#include <functional>
#include <memory>

class DateObj;
class PersonObj;
class ToolBox;

// The birthday and date calculator of the run, created by the shared
// services object once its date formatters exist and kept in its
// birthdayBox. The person card subsystem implements it and registers how it
// is made; until then the shared object has none.
class BirthdayBox
{
public:
    using Factory = std::function<std::unique_ptr<BirthdayBox>(ToolBox *toolBox)>;

    virtual ~BirthdayBox() = default;

    // The calculator for the shared object, which it keeps without owning
    // it; none while no implementation is registered.
    static std::unique_ptr<BirthdayBox> initWithToolBox(ToolBox *toolBox);
    static void setFactory(Factory factory);

    // A death age is shown with a cross rather than the peace sign.
    virtual bool deathAsCross() const = 0;
    // Completes one date of the person from its ten-character date text.
    virtual void completeDateObj(DateObj &dateObj, const PersonObj &forPerson) = 0;
};
