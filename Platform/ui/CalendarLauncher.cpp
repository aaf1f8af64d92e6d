/*
 * Finds and starts the default calendar program in two steps. launch asks xdg-mime for the desktop
 * entry id and returns; when that process finishes, the entry file is located, its Exec line read,
 * split into arguments and started detached. A failure at any step leads to done(false), and the
 * query process is deleted by whichever handler ends it.
 */
#include "ui/CalendarLauncher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

namespace {

// A backslash yields the character after it; one at the very end stays as it is.
QString unescapedArgument(const QString &quoted)
{
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted.at(i);
        if (c == QLatin1Char('\\') && i + 1 < quoted.size())
            out += quoted.at(++i);
        else
            out += c;
    }
    return out;
}

// Drops the field codes of one argument; an argument that was only a field
// code disappears.
std::optional<QString> withoutFieldCodes(const QString &argument)
{
    QString out;
    bool hadCode = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        if (c == QLatin1Char('%') && i + 1 < argument.size()) {
            const QChar code = argument.at(++i);
            if (code == QLatin1Char('%'))
                out += code;
            else
                hadCode = true;
            continue;
        }
        out += c;
    }
    // "%f" vanishes, "--file=%f" keeps "--file=", and an argument that was empty from the start
    // stays, since it held no code.
    if (hadCode && out.isEmpty())
        return std::nullopt;
    return out;
}

bool startDesktopEntry(const QString &entryId)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryId);
    if (path.isEmpty())
        return false;
    QStringList command = CalendarLauncher::execArguments(CalendarLauncher::execLineOfDesktopFile(path));
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

} // namespace

QStringList CalendarLauncher::execArguments(const QString &execLine)
{
    QStringList raw;
    QString current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument: an opening quote sets it, so the empty text
    // is still appended.
    bool hasToken = false;
    for (qsizetype i = 0; i < execLine.size(); ++i) {
        const QChar c = execLine.at(i);
        if (inQuotes) {
            // The pair is kept whole so that an escaped quote does not close the argument;
            // unescapedArgument drops the backslash later.
            if (c == QLatin1Char('\\') && i + 1 < execLine.size()) {
                current += c;
                current += execLine.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasToken = true;
        } else if (c.isSpace()) {
            if (hasToken)
                raw.append(current);
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (hasToken)
        raw.append(current);

    QStringList arguments;
    for (const QString &argument : std::as_const(raw)) {
        if (const std::optional<QString> kept = withoutFieldCodes(unescapedArgument(argument)))
            arguments.append(*kept);
    }
    return arguments;
}

QString CalendarLauncher::execLineOfDesktopFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those of desktop actions, may carry Exec lines of their own,
            // which must not be taken.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

void CalendarLauncher::launch(std::function<void(bool started)> done)
{
    auto *query = new QProcess;
    QObject::connect(query, &QProcess::finished, query, [query, done](int exitCode, QProcess::ExitStatus status) {
        const QString entryId = QString::fromLocal8Bit(query->readAllStandardOutput()).trimmed();
        const bool started = status == QProcess::NormalExit && exitCode == 0 && !entryId.isEmpty()
                             && startDesktopEntry(entryId);
        // Deletion waits for the event loop because this runs inside the object's own signal.
        query->deleteLater();
        if (done)
            done(started);
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [query, done](QProcess::ProcessError error) {
        // finished does not follow a failed start, so that case is reported here; after a crash it
        // still comes, and reporting both would run done twice.
        if (error != QProcess::FailedToStart)
            return;
        query->deleteLater();
        if (done)
            done(false);
    });
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("text/calendar")});
}
