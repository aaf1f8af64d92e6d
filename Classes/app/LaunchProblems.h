#pragma once

#include <QStringList>

class SharedBox;

// What keeps the program from keeping the user's data, found while it
// starts: a data folder that cannot be made, a database that cannot be
// opened, read or written, settings that cannot be saved. Each says what is
// wrong and where; the launch goes on and shows them in one alert.
class LaunchProblems
{
public:
    void add(const QString &problem);
    bool isEmpty() const { return m_problems.isEmpty(); }
    const QStringList &problems() const { return m_problems; }

    // The alert's message: every problem, then what follows from them.
    QString message() const;
    // Shows the alert (nothing when there is no problem) and logs it.
    void show(SharedBox &box) const;

private:
    QStringList m_problems;
};
