/*
 * Keeps the problem texts in the order they arrive, dropping empty ones and repeats, and joins
 * them into one alert.
 */
#include "app/LaunchProblems.h"

#include "core/GlobalLoc.h"
#include "core/SharedBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLaunch, "vendaro.launch")

void LaunchProblems::add(const QString &problem)
{
    if (!problem.isEmpty() && !m_problems.contains(problem))
        m_problems.append(problem);
}

QString LaunchProblems::message() const
{
    // Problems A and B give A, B and the closing text, with a blank line between each.
    return m_problems.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n")
           + GlobalLoc::localized(QStringLiteral("launch-problem-end"));
}

void LaunchProblems::show(SharedBox &box) const
{
    if (m_problems.isEmpty())
        return;
    for (const QString &problem : m_problems)
        qCWarning(lcLaunch).noquote() << problem;
    box.alertOnMain({GlobalLoc::localized(QStringLiteral("launch-problem-title")), message()});
}
