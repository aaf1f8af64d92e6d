#pragma once

#include <QString>
#include <QStringList>

// Address books as the contact store reads them from disk: below a root,
// one folder per container with its vCard files and the small files that
// name and type it ("displayname", "type").
namespace vendaro::test {

enum class FileWrite {
    InPlace,
    // Written beside and renamed over, as sync tools and the store do: a
    // watching reader never sees half a file.
    Renamed,
};

// Writes a file into a container's folder, made as needed.
void writeContainerFile(const QString &root, const QString &container, const QString &file, const QString &text,
                        FileWrite how = FileWrite::InPlace);

// A vCard of the given version ("3.0", "4.0") with these property lines and
// the UID, as a file <uid>.vcf holds it.
QString vCardText(const QString &version, const QString &uid, const QStringList &lines);

// The lines of a card file of a container, without the line ends; none
// when the file cannot be read.
QStringList cardLines(const QString &root, const QString &container, const QString &fileName);

// The FN of every group card in a container (either group dialect), sorted.
QStringList groupNames(const QString &root, const QString &container);

} // namespace vendaro::test
