#include <QApplication>
#include <gtest/gtest.h>

#include "ModalWatch.h"
#include "TestEnvironment.h"

// Every test binary runs headless: the offscreen platform is chosen before the
// application object exists (test discovery also runs this main at build time).
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vendaro::test::isolateUserFolders();
    // The web module loads the web engine after the application object
    // exists; the engine needs this set before it (see Classes/app/main.cpp).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    QApplication::setOrganizationName(QStringLiteral("Vendaro"));
    ::testing::InitGoogleTest(&argc, argv);
    vendaro::test::ModalWatch modalWatch;
    return RUN_ALL_TESTS();
}
