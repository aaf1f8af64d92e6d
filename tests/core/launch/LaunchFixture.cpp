/*
 * Launches the real application delegate in a fresh folder and replaces its windows with mocks
 * that log their calls. SetUp() prepares the settings and the data folder, a test then launches
 * with or without mocks, and endRun() takes the delegate down again, either from a test or from
 * TearDown(). The factory's functions hand each mock to the program and keep a plain pointer to it
 * for the test. Meanwhile a timer answers alerts and records their texts for answerNextAlert().
 */
#include "LaunchFixture.h"

#include "contacts/ContactBox.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "EventLoop.h"
#include "MainWindowHost.h"
#include "TestEnvironment.h"
#include "core/ToolBox.h"
#include "core/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

void LaunchFixture::SetUp()
{
    const QString root = vendaro::test::freshFolder(QStringLiteral("launch"));
    settingsFile = root + QStringLiteral("/config/settings.ini");
    dataFolder = root + QStringLiteral("/data");
    Defaults::useFile(settingsFile);
    Translations::install(QStringLiteral("en"));
    DataPaths::setDataFolderOverride(dataFolder);
    // A timer can answer an alert that blocks the test in an event loop of its own, since timers
    // go on running there.
    alertAnswerer.setInterval(5);
    QObject::connect(&alertAnswerer, &QTimer::timeout, [this] { answerAlerts(); });
    alertAnswerer.start();
}

void LaunchFixture::TearDown()
{
    // The run ends before the extra windows are deleted, because the tool box may still point to
    // them.
    endRun();
    extraWindows.clear();
    vendaro::test::deleteMessageBoxes();
    spin();
    DataPaths::setDataFolderOverride(QString());
}

void LaunchFixture::endRun()
{
    // A test may have ended its run itself, and TearDown() then calls this a second time.
    if (!delegate)
        return;
    // The mock area belongs to the fixture and not to the delegate, so it is detached before the
    // delegate is destroyed.
    if (delegate->toolBox())
        delegate->toolBox()->setAreaViewController(nullptr);
    delegate.reset();
    ContactBox::setToolBox(nullptr);
    spin();
}

void LaunchFixture::launch(WindowFactory factory, Qt::KeyboardModifiers modifiers)
{
    delegate = std::make_unique<AppDelegate>(std::move(factory));
    // Set before launch() so that the launch sees the keys the test chose and not those held on
    // the keyboard.
    delegate->setModifierQuery([modifiers] { return modifiers; });
    delegate->launch();
    // The first caching has tests of its own; here it would only run on
    // while the windows under test open and close.
    box().setInstallationRun({});
}

void LaunchFixture::launchWithMocks(Qt::KeyboardModifiers modifiers)
{
    launch(mockFactory(), modifiers);
    // What the launch leaves for the next turns (the toolbar's start-up and
    // the resize of the content it causes) happens before the mocks listen.
    spin();
    // Delivers the layout requests still waiting for any widget. The second spin() handles what
    // they cause, so none of it ends up in a test's log.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    spin();
    box().setAreaViewController(&area);
    log.calls.clear();
}

WindowFactory LaunchFixture::mockFactory()
{
    // The functions return ownership to the caller. The pointers kept in the fixture are valid
    // only as long as the program keeps the controller, and each new one replaces the last.
    WindowFactory f;
    f.filterWindowController = [this] {
        auto made = std::make_unique<MockFilter>(log, [this](QWidget *w) { box().setFilterWindow(w); });
        filter = made.get();
        return made;
    };
    f.exportWindowController = [this] {
        // Counted up before use, so the first window is "export1" and a second one "export2".
        auto made = std::make_unique<MockExport>(log, QStringLiteral("export%1").arg(++exportersMade),
                                                 [this](QWidget *w) { box().setExportWindow(w); });
        exporter = made.get();
        return made;
    };
    f.printWindowController = [this] {
        auto made =
            std::make_unique<MockPrint>(log, QStringLiteral("print"), [this](QWidget *w) { box().setPrintWindow(w); });
        printer = made.get();
        return made;
    };
    f.htmlWindowController = [this] {
        // Unlike most of the others, this mock gets no function to register its window, so it
        // fills no slot of the tool box.
        auto made = std::make_unique<MockHtml>(log, QStringLiteral("html"));
        html = made.get();
        return made;
    };
    f.listSettingsWindowController = [this] {
        auto made = std::make_unique<MockListSettings>(log, QStringLiteral("listSettings"),
                                                       [this](QWidget *w) { box().setListSettingsWindow(w); });
        listSettings = made.get();
        return made;
    };
    f.helpWindowController = [this] {
        auto made =
            std::make_unique<MockHelp>(log, QStringLiteral("help"), [this](QWidget *w) { box().setHelpWindow(w); });
        help = made.get();
        return made;
    };
    f.moreWindowController = [this] {
        auto made =
            std::make_unique<MockMore>(log, QStringLiteral("more"), [this](QWidget *w) { box().setMoreWindow(w); });
        more = made.get();
        return made;
    };
    f.preferencesPane = [this](PreferencesPane::Kind kind) {
        // Indexed by the value of the kind, so the names have to stay in the order of
        // PreferencesPane::Kind.
        static const QStringList names = {QStringLiteral("GeneralPreferences"), QStringLiteral("ListPreferences"),
                                          QStringLiteral("AdvancedPreferences"), QStringLiteral("AccountPreferences")};
        return std::make_unique<MockPane>(log, names.at(int(kind)));
    };
    f.preferencesWindowController = [this](WindowFactory::Panes panes, const QString &title) {
        // The mock receives only the identifiers; the panes themselves are destroyed when this
        // function returns. Null panes have to be left out by the caller.
        QStringList identifiers;
        for (const auto &pane : panes)
            identifiers.append(pane->identifier());
        auto made = std::make_unique<MockPreferences>(log, identifiers, title);
        preferences = made.get();
        ++preferencesMade;
        return made;
    };
    return f;
}

QWidget *LaunchFixture::openRegisteredWindow(const std::function<void(QWidget *)> &registerWindow,
                                             const QString &title)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(160, 120);
    window->show();
    registerWindow(window.get());
    // Ownership moves to the fixture, but the widget stays at its address, so the pointer
    // registered above and the one returned remain valid until TearDown().
    extraWindows.push_back(std::move(window));
    return extraWindows.back().get();
}

void LaunchFixture::spin(int milliseconds)
{
    vendaro::test::spin(milliseconds);
}

void LaunchFixture::answerAlerts()
{
    // A toolkit alert is a message box of its own; a sheet belongs to its
    // window and is left to the test that looks at it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || box->parentWidget() || !box->isVisible())
            continue;
        // Recorded before the click, since answering closes the box.
        answeredAlerts.append({box->text(), box->informativeText()});
        // value(0) is null for a box without buttons, which is then rejected instead.
        if (QAbstractButton *button = box->buttons().value(0))
            button->click();
        else
            box->reject();
    }
}

// Returns the text and the informative text of the oldest alert not yet taken, or an empty list if
// none came in time. An alert answered before the call counts too.
QStringList LaunchFixture::answerNextAlert(int waitMilliseconds)
{
    vendaro::test::waitUntil([this] { return !answeredAlerts.isEmpty(); }, waitMilliseconds);
    // Lets the program carry on after the answer before the test looks at the result.
    spin();
    return answeredAlerts.isEmpty() ? QStringList() : answeredAlerts.takeFirst();
}
