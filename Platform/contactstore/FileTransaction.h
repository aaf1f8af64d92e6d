#pragma once

#include "contactstore/FileStamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Writes and removes several files so that either all of it happens or
// none: every new content goes to a hidden temporary file in the target's
// folder first; only when all are on disk are they renamed into place, with
// the old files kept as hidden backups until the last rename succeeded. A
// failure restores every file touched so far.
//
// A write or removal may name the file it expects to find: the version that
// was read (its stamp and its content) or none at all (a new file). Another program may
// replace the file at any moment; the transaction then replaces or removes
// nothing of what it was given and tells so, so that the caller can read
// the file again instead of overwriting what it never saw.
class FileTransaction
{
public:
    struct Expected
    {
        enum class Kind { Anything, Missing, Stamp };
        Kind kind = Kind::Anything;
        FileStamp stamp;
        // The bytes read with the stamp. A stamp alone may match a newer
        // version: a file system hands a freed inode number to the next
        // file, its times may be too coarse to tell two writes apart, and a
        // tool that writes in place may set the old time again.
        QByteArray content;

        static Expected anything() { return {}; }
        static Expected missing() { return {Kind::Missing, {}, {}}; }
        static Expected version(const FileStamp &stamp, const QByteArray &content)
        {
            return {Kind::Stamp, stamp, content};
        }
    };
    enum class Result { Committed, Changed, Failed };
    // How a committed file came into place or left it, which tells the
    // folder events the commit caused: a rename (moved to), an exchange
    // with the old file (moved to and moved from), a new link (created),
    // a removal (moved from).
    enum class Placement { None, Renamed, Exchanged, Linked, Removed };

    void write(const QString &path, const QByteArray &bytes, const Expected &expected = Expected::anything());
    void remove(const QString &path, const Expected &expected = Expected::anything());
    bool isEmpty() const { return m_ops.isEmpty(); }

    // Committed, or else the files are as they were: Changed when a file
    // was not the one expected, Failed (with a message) for anything else.
    Result commitChecked(QString *error);
    // The same, with Changed counted as a failure.
    bool commit(QString *error);
    // The stamp a written file has after a commit (same inode, size and
    // modification time as the temporary file that took its place).
    std::optional<FileStamp> writtenStamp(const QString &path) const;
    Placement placement(const QString &path) const;

private:
    struct Op
    {
        QString path;
        QByteArray bytes;
        bool remove = false;
        Expected expected;
        QString temp;
        QString backup;
        FileStamp written;
        Placement placement = Placement::None;
        bool existed = false;
        bool done = false;
    };
    Result prepare(Op &op, QString *error);
    Result apply(Op &op, QString *error);
    Result exchangeChecked(Op &op, QString *error);
    void putBackExchanged(Op &op);
    Result replaceKeepingBackup(Op &op, QString *error);
    Result removeChecked(Op &op, QString *error);
    Result createNew(Op &op, QString *error);
    void undo(Op &op);
    void discardTemps();

    QList<Op> m_ops;
};
