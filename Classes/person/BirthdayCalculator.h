#pragma once

#include "person/BirthdayBox.h"
#include "person/MonthObj.h"

#include <QDate>
#include <QList>

// The birthday calculator: for a yearly date "YYYY-MM-DD" (the years 1604,
// 8888 and 9999 mark a date without year) it finds the next occurrence, the
// days from today to it, whether the date has just passed, and the age
// reached. Dates are placed in slots through a table of the next thirteen
// months, which is rebuilt whenever today falls in another month than the
// one it was built for. Main thread.
class BirthdayCalculator : public BirthdayBox
{
public:
    // The calculator's settings; nothing in the program writes them, so each
    // keeps its missing value unless set from outside.
    struct Settings
    {
        // A date counts as just passed for up to this number + 1 days.
        qint64 daysSinceBirthday = 0;
        // Every date that has passed goes to the next year at once.
        bool pastDaysAtBottom = false;
        // The day of a 29 February in a year without one: -1 the 28
        // February, 1 the 1 March, any other value keeps the 29 February.
        qint64 feb29mode = 0;
        bool deathAsCross = false;

        static Settings fromUserDefaults();
    };
    using Today = std::function<QDate()>;

    // Without a today function the calculator uses the system's date.
    explicit BirthdayCalculator(const Settings &settings, Today today = {});

    bool deathAsCross() const override { return m_settings.deathAsCross; }
    bool completeDateObj(DateObj &dateObj, const PersonObj &forPerson) override;
    bool isLabelDeath(const QString &label) const override;

    // The occurrence step of the completion; the date's slot must be 1 to 13.
    void textDateForList(const PersonObj &person, DateObj &dateObj);
    // Whether the year ("2024") of the Gregorian calendar has a 29 February.
    static bool isFeb29ValidInYear(const QString &year);

    const QList<MonthObj> &arrayBirthdayMonth() const { return m_arrayBirthdayMonth; }
    bool feb29existsThisYear() const { return m_feb29existsThisYear; }
    const Settings &settings() const { return m_settings; }

    // Makes this the calculator that the shared services object creates.
    static void registerAsBirthdayBox();

private:
    void buildYearMonthArrays(const QDate &today);
    // Rebuilds the month table when today lies in another month than the
    // table's; answers today.
    QDate currentToday();
    qint64 daysFromToday(const QString &dateString10) const;

    Settings m_settings;
    Today m_today;
    QDate m_tableToday;
    QList<MonthObj> m_arrayBirthdayMonth;
    bool m_feb29existsThisYear = false;
};
