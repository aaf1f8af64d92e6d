#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one pool of attachment files that all mailings share: copies in the
// folder "attach" of the data folder, described in the settings under their
// pool numbers ("attach-all", "attach-original<N>", "attach-info<N>",
// "countImportAttach"). Main thread, except copyFile().
class AttachPool
{
public:
    static inline const QString folder = QStringLiteral("attach");

    static QList<qint64> numbers();
    static QString fileName(qint64 number);
    // Size in bytes, size text, date (stored format) and date (shown); empty
    // when the entry has no description of four fields.
    static QStringList info(qint64 number);
    // The copy of an entry in the data folder, named by the entry's number
    // and the extension of its file name ("attach/file7.pdf"), so that files
    // of the same name in different mailings never share a copy; the
    // dispatch sends this file. Entries made when copies were named after
    // their files keep that copy until they are imported again.
    static QString copyPath(qint64 number);
    static QString copyPathFor(qint64 number, const QString &fileName);

    // The next pool number (numbers are never used twice). Makes sure the
    // folder of the copies exists.
    static qint64 nextNumber();
    // Streams the file to its copy, replacing an older copy only once the
    // new one is complete. Any thread. The error text, or nothing.
    static std::optional<QString> copyFile(const QString &source, const QString &copy);

    // A new entry at the end of the pool.
    static void addEntry(qint64 number, const QString &fileName);
    static void setInfo(qint64 number, const QStringList &info);
    // Removes the copy, the entry's item (whole items only) and its name;
    // mailings that name it keep their lists.
    static void deleteEntry(qint64 number);
};
