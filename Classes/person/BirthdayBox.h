#pragma once

#include <QString>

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
    // Completes one date of the person from its ten-character date text:
    // its slot, the days to its next occurrence and the age reached then.
    // A text too short to read resets the date and answers true; a month
    // outside 1 to 12 resets it and answers false.
    virtual bool completeDateObj(DateObj &dateObj, const PersonObj &forPerson) = 0;
    // Whether a label (as shown) names a day of death.
    virtual bool isLabelDeath(const QString &label) const = 0;
};
