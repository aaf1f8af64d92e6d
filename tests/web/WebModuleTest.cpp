/*
 * Checks when the web engine library gets mapped into the process, and what the module loader
 * reports when it cannot load. The first test holds only in a process where no editor has been
 * created before it, since it starts by expecting the library to be absent.
 */
#include "MappedLibraries.h"

#include "web/CKEditor.h"
#include "web/WebModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vendaro::test::libraryMapped;

namespace {

// The web engine costs tens of megabytes once mapped: a program that never
// shows an HTML editor must not load it, and the first editor must.
TEST(WebModuleTest, TheWebEngineIsLoadedWithTheFirstEditorOnly)
{
    ASSERT_FALSE(libraryMapped("libQt6WebEngineCore")) << "the web engine was mapped before any editor existed";
    CKEditor editor;
    ASSERT_TRUE(editor.hasWebView()) << editor.unavailableReason().toStdString();
    EXPECT_TRUE(libraryMapped("libQt6WebEngineCore"));
    QString error;
    // Repeated calls hand out the same module.
    EXPECT_EQ(WebModule::shared(&error), WebModule::shared(&error));
}

TEST(WebModuleTest, AMissingOrBrokenModuleIsReportedWithItsPath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("libvendaro-web.so"));
    QString error;
    EXPECT_EQ(WebModule::loadFrom({missing}, &error), nullptr);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();

    const QString broken = dir.filePath(QStringLiteral("broken/libvendaro-web.so"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(broken).path()));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This file exists but is no library, so it fails at loading, unlike the missing one. Both
    // candidates share the file name looked for in the error.
    file.write("not a shared object");
    file.close();
    error.clear();
    EXPECT_EQ(WebModule::loadFrom({missing, broken}, &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("libvendaro-web.so"))) << error.toStdString();
}

} // namespace
