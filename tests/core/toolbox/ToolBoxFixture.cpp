/*
 * Gives each test its own settings file and main window, and offers helpers that find and answer
 * message boxes. SetUp() prepares settings and window but leaves the box unmade, so a test can
 * still write settings before it calls makeToolBox(). TearDown() undoes the appearance while the
 * box still exists and then destroys box and window in that order.
 */
#include "ToolBoxFixture.h"

#include "app/ToolBoxFactory.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "MainWindowHost.h"
#include "TestEnvironment.h"
#include "ui/UiAppearance.h"

#include <QApplication>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

void ToolBoxFixture::SetUp()
{
    static int counter = 0;
    // The file is switched before prepareSettings() runs, so what a derived fixture writes lands
    // in this test's own file. The counter keeps the folders of one process apart.
    Defaults::useFile(vendaro::test::freshFolder(QStringLiteral("toolbox-%1").arg(++counter)) + "/settings.ini");
    mainWindow = vendaro::test::showMainWindow(QRect(60, 40, 640, 420), hostView);
    prepareSettings();
}

void ToolBoxFixture::makeToolBox()
{
    box = ToolBoxFactory::make();
    // The box is handed plain pointers to a window and view it does not own, which is why
    // TearDown() releases it before the window.
    box->setNsWindow(mainWindow.get());
    box->setKitView(hostView);
}

void ToolBoxFixture::TearDown()
{
    vendaro::test::deleteMessageBoxes();
    if (box) {
        // determineTheme() comes last because it has to work from the reset setting and palette. A
        // test that made no box skips this step.
        Defaults::setInteger(QStringLiteral("UiAppearance"), 0);
        QApplication::setPalette(QPalette());
        box->determineTheme();
    }
    box.reset();
    mainWindow.reset();
    settle();
}

QMessageBox *ToolBoxFixture::openBox(QWidget *window)
{
    QList<QMessageBox *> boxes;
    if (window) {
        boxes = window->findChildren<QMessageBox *>(QString(), Qt::FindDirectChildrenOnly);
    } else {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Sheets are top-level widgets in Qt too, so those with a parent are left out here and
            // are found through their window instead.
            if (auto *message = qobject_cast<QMessageBox *>(widget); message && !message->parentWidget())
                boxes.append(message);
        }
    }
    // Searched from the back, so of two visible sheets on a window the later child is returned.
    // Hidden boxes that are not yet deleted are passed over.
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

int ToolBoxFixture::countVisibleTopLevelBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible() && !widget->parentWidget())
            ++count;
    }
    return count;
}

void ToolBoxFixture::settle()
{
    // Handling one event may post another, so a few rounds are run; the fixed number keeps the
    // wait bounded.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool ToolBoxFixture::answerToolkitAlert(const std::function<void(QMessageBox *)> &check, const QString &press)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox *alert = openBox();
        if (!alert || answered)
            return;
        // Set before check() runs, so that events handled inside it cannot answer the same alert
        // twice.
        answered = true;
        poll.stop();
        check(alert);
        // The first button is also the fallback when no title matches `press`; a box without
        // buttons yields null and is not clicked.
        QAbstractButton *button = alert->buttons().value(0);
        for (QAbstractButton *candidate : alert->buttons()) {
            if (!press.isEmpty() && candidate->text() == press)
                button = candidate;
        }
        if (button)
            button->click();
    });
    poll.start();
    QElapsedTimer clock;
    clock.start();
    // The alert's own event loop runs inside this call, and the timer keeps firing there. The two
    // seconds therefore limit the wait for an alert to appear, not the time it stays open.
    while (!answered && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    return answered;
}
