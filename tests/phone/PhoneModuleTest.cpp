/*
 * Checks that the phone library is loaded on demand and that a failed load names the path it
 * tried. The first test depends on the state of the process: nothing run before it may have
 * formatted a number.
 */
#include "MappedLibraries.h"

#include "phone/PhoneModule.h"
#include "phone/PhoneNumbers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using vendaro::test::libraryMapped;

namespace {

// libphonenumber and the libraries behind it are not loaded by a start: the
// first number formatted loads them.
TEST(PhoneModuleTest, ThePhoneLibrariesAreLoadedWithTheFirstNumberOnly)
{
    ASSERT_FALSE(libraryMapped("libphonenumber")) << "libphonenumber was mapped before any number was formatted";
    EXPECT_EQ(PhoneNumbers::format(QStringLiteral("+4930-1234567"), QStringLiteral("DE"),
                                   PhoneNumbers::Format::International),
              QStringLiteral("+49 30 1234567"));
    EXPECT_TRUE(libraryMapped("libphonenumber"));
    EXPECT_EQ(PhoneModule::shared(), PhoneModule::shared());
}

TEST(PhoneModuleTest, AMissingModuleIsReportedWithItsPath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("libvendaro-phone.so"));
    QString error;
    // The temporary folder is new and empty, so the load is certain to fail and must give null
    // plus an error text.
    EXPECT_EQ(PhoneModule::loadFrom({missing}, &error), nullptr);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}

} // namespace
