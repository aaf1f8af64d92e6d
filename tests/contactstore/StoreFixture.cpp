/*
 * Gives tests a card tree they may change: copyTree() copies the fixtures into a fresh folder, and
 * the other helpers build fixture paths or read and write whole files.
 */
#include "StoreFixture.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace storefixture {

QString fixtureFile(const QString &relative)
{
    return QStringLiteral(VD_FIXTURE_TREE_DIR "/") + relative;
}

QString copyTree(const QString &name)
{
    const QString target = vendaro::test::freshFolder(name);
    const QString source = QStringLiteral(VD_FIXTURE_TREE_DIR);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The cut keeps the leading slash: source + "/work/org4.vcf" becomes target +
        // "/work/org4.vcf".
        const QString to = target + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
        // QFile::copy() takes over the permissions of the source, so copies of a read-only tree
        // could not be written without this.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    }
    return target;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace storefixture
