#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The send log "log_mail.txt": one line per event, "yyyy-MM-dd HH:mm:ss |
// text", newest line first. Lines gather in memory and go to the file in
// front of its old text, written whole into a temporary file and renamed,
// so a failed write never cuts the log short. Lines that could not be
// written stay for the next write.
class SendLog
{
public:
    explicit SendLog(QString filePath);

    const QString &filePath() const { return m_filePath; }
    void addToLog(const QString &text, const QDateTime &when = QDateTime::currentDateTime());
    // Writes the waiting lines; false (lines kept, error set) when it failed.
    bool writeLog(QString *error = nullptr);
    // Waiting lines, newest first.
    QString logString() const { return m_pending.join(QLatin1Char('\n')); }
    bool hasPending() const { return !m_pending.isEmpty(); }

    // The whole file (empty when there is none).
    static QString readAll(const QString &filePath);

private:
    QString m_filePath;
    QStringList m_pending;
};
