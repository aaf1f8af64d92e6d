#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Diagnostics of the program: the application log kept in the setting
// "appLog", the report mail to the maker's support and the timing probe of
// the development configuration.
//
// The log, the support address and the development switch are fields of the
// shared object; they live here, behind its getter and setter names, so the
// shared object and code without it see one state.
class AppLog
{
public:
    // Mirror of the setting "writeAppLog" (true only when it is 1), read on
    // first use; nothing in the program writes that setting.
    static bool writeAppLog();
    static void setWriteAppLog(bool on);

    // The recipient of report mails; set once at launch.
    static QString emailSupport();
    static void setEmailSupport(const QString &address);

    // Off in this program: the timing probe then does nothing.
    static bool development();
    static void setDevelopment(bool on);

    // Appends "<UTC yyyy-MM-dd HH:mm:ss>|text" as a new line of "appLog",
    // keeps its last 30,000 characters and writes the settings to disk.
    // Appends from several threads are serialised, so no line is lost.
    static void addToLog(const QString &text);

    // Opens a mail to the support address in the user's mail program: the
    // list holds the body and, optionally, the subject word. Returns whether
    // a mail program took the link.
    static bool reportEmail(const QStringList &list);
    // The link reportEmail() opens; every part is percent-encoded.
    static QUrl reportEmailLink(const QStringList &list);
    // The alert (title, message) for a mail to the support address that no
    // mail program took: it names the address to write to instead.
    static QStringList noMailProgramAlert();

    // Timing probe: 30 slots of a start time and a sum. Modes: 0 clears the
    // sum, 1 and 11 start, 2 measures, 3 shows the time since the start, 12
    // adds it to the sum, 23 shows the sum. Returns the measured or shown
    // seconds (0 otherwise, and always 0 unless development() is on).
    static double timeMeasurementNr(qint64 slot, qint64 mode);
    // Where "shows" goes: the shared object points this at its alert.
    static void setTimingDisplay(std::function<void(const QString &message)> display);

    // Start probe, for a benchmark that runs the program from outside: with
    // the environment variable VENDARO_PROBE naming a file, each call
    // appends the line "<event> <value> <monotonic clock in ns>" to it.
    // Without the variable it does nothing; the user never sees it.
    static void probeEvent(const char *event, qint64 value);
    // With the probe on, the main thread's lateness: "mainLate <µs>" for
    // every tick of a short timer that came 2 ms or more after its time,
    // from the first window's first paint on. Call on the main thread once
    // the application object exists.
    static void watchMainThread();
    // The file of the probe, read once at the first event; empty when off.
    static QByteArray probePath();

private:
    struct ReportMail
    {
        QString subject;
        QString body;
    };
    static ReportMail reportMail(const QStringList &list);
};
