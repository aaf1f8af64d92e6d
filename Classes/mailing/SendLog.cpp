/*
 * Collects log lines in memory and puts them in front of the file's old text when writeLog is
 * called.
 */
#include "mailing/SendLog.h"

#include "foundation/AtomicFile.h"

#include <QFile>

SendLog::SendLog(QString filePath)
    : m_filePath(std::move(filePath))
{
}

void SendLog::addToLog(const QString &text, const QDateTime &when)
{
    // Prepending keeps the newest line first. Both arguments are filled in one pass, so a "%1"
    // inside the text stays as it is.
    m_pending.prepend(QStringLiteral("%1 | %2").arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text));
}

QString SendLog::readAll(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool SendLog::writeLog(QString *error)
{
    if (m_pending.isEmpty())
        return true;
    QFile existing(m_filePath);
    QByteArray old;
    if (existing.exists()) {
        // An unreadable log must not be replaced by the new lines alone.
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error)
                *error = existing.errorString();
            return false;
        }
        old = existing.readAll();
        existing.close();
    }
    QByteArray text = logString().toUtf8();
    // Waiting lines B, A and old text X become B, A, X, with no trailing newline added to an empty
    // log.
    if (!old.isEmpty())
        text += '\n' + old;
    if (!AtomicFile::writeFile(m_filePath, text, error))
        return false;
    m_pending.clear();
    return true;
}
