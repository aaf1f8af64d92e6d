#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes and removes several files so that either all of it happens or
// none: every new content goes to a hidden temporary file in the target's
// folder first; only when all are on disk are they renamed into place, with
// the old files kept as hidden backups until the last rename succeeded. A
// failure restores every file touched so far.
class FileTransaction
{
public:
    void write(const QString &path, const QByteArray &bytes);
    void remove(const QString &path);
    bool isEmpty() const { return m_ops.isEmpty(); }

    // Returns false with a message when anything failed; the files are then
    // as they were.
    bool commit(QString *error);

private:
    struct Op
    {
        QString path;
        QByteArray bytes;
        bool remove = false;
        QString temp;
        QString backup;
        bool existed = false;
        bool done = false;
    };
    bool prepare(Op &op, QString *error);
    bool apply(Op &op, QString *error);
    void undo(Op &op);
    void discardTemps();

    QList<Op> m_ops;
};
