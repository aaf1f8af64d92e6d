#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "core/AppLog.h"
#include "core/Database.h"
#include "core/ToolBox.h"
#include "core/Translations.h"
#include "export/ExportWindowControllerImpl.h"
#include "export/PrintWindowControllerImpl.h"
#include "foundation/DataPaths.h"
#include "groups/FilterWindowControllerImpl.h"
#include "mailing/HtmlWindowControllerImpl.h"
#include "person/PersonMakers.h"
#include "app/SettingsWindowMakers.h"
#include "ui/ScreenKeeper.h"
#include "app/MailingWindowMakers.h"

#include <QApplication>

// Program entry. Wayland lets no program place its windows, so when an X
// display is also available we ask Qt for it: window placement is part of
// how the program remembers its layout.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The web engine is loaded only with the first HTML editor (see
    // web/WebModule.h), after the application object exists; it shares its
    // graphics contexts with the program's windows, which Qt sets up only
    // when asked for before that object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Before anything opens the database.
    Database::configureLibrary();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    QApplication::setOrganizationName(QStringLiteral("Vendaro"));
    QApplication::setApplicationVersion(QStringLiteral(VENDARO_VERSION));
    // Only for a benchmark that names a probe file; nothing otherwise.
    AppLog::watchMainThread();

    // A second start for the same data folder hands over to the first.
    SingleInstance instance(DataPaths::dataFolderPath());
    if (!instance.claim())
        return 0;
    ToolBox::readContactsAhead();

    Translations::install();
    // Every window the program opens comes up wholly on screen.
    ScreenKeeper::install();

    PersonMakers::install();
    // The windows of the later subsystems register their makers here.
    WindowFactory factory;
    SettingsWindowMakers::addTo(factory);
    MailingWindowMakers::addTo(factory);
    factory.filterWindowController = [] { return std::make_unique<FilterWindowControllerImpl>(); };
    factory.exportWindowController = [] { return std::make_unique<ExportWindowControllerImpl>(); };
    factory.printWindowController = [] { return std::make_unique<PrintWindowControllerImpl>(); };
    factory.htmlWindowController = [] { return std::make_unique<HtmlWindowControllerImpl>(); };
    AppDelegate delegate(std::move(factory));
    QObject::connect(&instance, &SingleInstance::raiseRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.launch();
    return app.exec();
}
