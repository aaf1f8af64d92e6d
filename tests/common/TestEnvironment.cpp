#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace vendaro::test {

namespace {
QTemporaryDir &rootDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vendaro-test-XXXXXX"));
    return dir;
}
} // namespace

void isolateUserFolders()
{
    const QString root = rootDir().path();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/data"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    // The contacts root is the default one under the data folder, which a
    // first start creates (a root named by VENDARO_CONTACTS never is).
    qunsetenv("VENDARO_CONTACTS");
}

QString testRoot()
{
    return rootDir().path();
}

QString freshFolder(const QString &name)
{
    const QString path = testRoot() + QLatin1Char('/') + name + QLatin1Char('-')
                         + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(path);
    return path;
}

QString fixturePath(const QString &relative)
{
    return QStringLiteral(VD_TEST_SOURCE_DIR "/") + relative;
}

} // namespace vendaro::test
