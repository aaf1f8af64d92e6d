#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts the desktop's calendar program: the application the desktop opens
// calendar files (text/calendar) with, as its desktop entry names it. The
// program is started directly with an argument list, never through a shell.
class CalendarLauncher
{
public:
    // Asks the desktop for the program without waiting and reports on the
    // main thread whether one was started.
    static void launch(std::function<void(bool started)> done = {});

    // The command of a desktop entry's Exec line as program and arguments:
    // quoted arguments are unquoted, field codes (%f, %U, ...) dropped and
    // "%%" read as "%". Empty for a line without a program.
    static QStringList execArguments(const QString &execLine);
    // The Exec line of the desktop entry file; empty when it has none.
    static QString execLineOfDesktopFile(const QString &path);
};
