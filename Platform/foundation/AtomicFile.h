#pragma once

#include <QByteArray>
#include <QString>

// A file replaced as a whole or not at all: the bytes go to a hidden file
// beside the target, every write, the flush to the disk and the close are
// checked, and only then does the new file take the target's name. Any
// failure (a full disk above all) removes the hidden file and leaves the
// file that was there untouched, with an error that says what failed and
// where.
//
// QSaveFile is not used: its commit() reports success when the bytes it
// still buffered could not be written, and a full disk then left an empty
// file in place of the old one.
class AtomicFile
{
public:
    // Who may read the new file. Private: only the user (0600), for every
    // file of the program's own folders. Shared: the mode of the file it
    // replaces, or the user's usual mode (umask) for a new file, for files
    // the user saves where they choose.
    enum class Access { Private, Shared };

    explicit AtomicFile(const QString &path, Access access = Access::Private);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes to the disk and puts the new file in place. False (and the old
    // file kept) when anything before failed or this step fails.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    QString path() const { return m_path; }
    // What failed and where, e.g. "Cannot write /x/contacts.csv: No space
    // left on device"; empty while nothing failed.
    QString errorString() const { return m_error; }

    // The whole file in one call; on failure the error text in `error`.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error,
                          Access access = Access::Private);

private:
    bool fail(const char *what, int code);

    QString m_path;
    QString m_temporaryPath;
    Access m_access;
    int m_fd = -1;
    QString m_error;
};
