// The program's window classes: focus announcements, the controller's view of
// mouse events, closing through the delegate, file drops and Escape.

#include "MockControllers.h"

#include "core/DragDropDelegate.h"
#include "EventLoop.h"
#include "kit/KitHostView.h"
#include "controls/SSWindow.h"
#include "controls/SSWindowDelegate.h"
#include "controls/SSWindowDragDrop.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Adds one entry per call, so a test can tell the number of drops from the number of files in
// them.
class RecordingDropTarget : public DragDropDelegate
{
public:
    void dragAndDropInput(const QStringList &paths) override { received.append(paths); }
    QList<QStringList> received;
};

// Refuses each close request and counts it, so a test can check both the answer and how often it
// was asked for.
class RefusingDelegate : public SSWindowDelegate
{
public:
    bool windowShouldClose(QObject *) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

// The result has no parent, so the caller owns it.
QMimeData *filesMime(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Delivers a drop as the desktop does: enter, then drop. Returns whether the
// window took the drop.
bool dropOn(QWidget *window, const QStringList &paths)
{
    std::unique_ptr<QMimeData> data(filesMime(paths));
    const QPointF centre(window->width() / 2.0, window->height() / 2.0);
    // Both events hold only a pointer to the data, which therefore has to outlive the two
    // sendEvent calls.
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A widget that turns down the enter event gets no drop, so false covers a refusal at either
    // stage.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(SSWindowTest, FocusOnAControlIsAnnouncedButNotOnTheWindowOrAHostView)
{
    SSWindow window;
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *field = new QLineEdit;
    auto *host = new KitHostView;
    // Host and window both get a focus policy, so a missing announcement cannot be put down to a
    // widget that takes no focus.
    host->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(host);
    window.setCentralWidget(central);
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    // The spy starts after showing and activating, so the count of 1 below leaves out whatever
    // those steps announced.
    QSignalSpy announced(&window, &SSWindow::didBecomeFirstResponder);

    EXPECT_TRUE(window.makeFirstResponder(field));
    vendaro::test::spin();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).value<QObject *>(), field);
    EXPECT_EQ(window.currentResponder(), field);

    // Neither request adds an announcement, and currentResponder still names the field: it keeps
    // the last announced control.
    window.makeFirstResponder(nullptr);
    window.makeFirstResponder(host);
    vendaro::test::spin();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(window.currentResponder(), field);
}

TEST(SSWindowTest, ControllerSeesLeftButtonEventsBeforeTheViews)
{
    CallLog log;
    SSWindow window;
    auto *field = new QLineEdit;
    window.setCentralWidget(field);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MockAttachedController controller(log, QStringLiteral("main"), &window);

    // The events go to the native window, so the point must be in window coordinates, not the
    // field's.
    const QPoint inField = field->mapTo(&window, field->rect().center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, inField);
    // No button is passed here; the press above still holds the left one, which makes this move a
    // drag.
    QTest::mouseMove(window.windowHandle(), inField + QPoint(5, 0));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inField + QPoint(5, 0));
    // The right click must leave no entry, so the log ends with the left button's three.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, inField);
    EXPECT_EQ(log.calls, (QStringList{"main.mouseDown", "main.mouseDragged", "main.mouseUp"}));
    // The view got the click as well.
    EXPECT_TRUE(field->hasFocus());
}

TEST(SSWindowTest, DelegateDecidesWhetherTheWindowCloses)
{
    SSWindow window;
    RefusingDelegate delegate;
    window.setDelegate(&delegate);
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(delegate.asked, 1);
    // The delegate is declared after the window and so destroyed before it; it is detached here,
    // and without one the close goes through.
    window.setDelegate(nullptr);
    EXPECT_TRUE(window.close());
}

TEST(SSWindowDragDropTest, DropRulesOfThePhotoAndAttachmentWindows)
{
    struct Case
    {
        QStringList paths;
        bool onlyImages;
        bool onlyCsv;
        bool accepted;
    };
    // One unsuitable file refuses the whole list: b.txt sinks a.png when only images are allowed,
    // but both pass without a flag. Letter case does not matter (a.PNG, list.CSV), a name without
    // an extension is no image, and an empty list passes because nothing in it breaks the rule.
    const QList<Case> cases = {
        {{"/tmp/a.png", "/tmp/b.txt"}, true, false, false},
        {{"/tmp/a.png", "/tmp/b.txt"}, false, false, true},
        {{"/tmp/a.PNG", "/tmp/b.jpeg", "/tmp/c.jpg"}, true, false, true},
        {{"/tmp/noextension"}, true, false, false},
        {{}, true, false, true},
        {{"/tmp/list.CSV"}, false, true, true},
        {{"/tmp/list.csv", "/tmp/a.png"}, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paths.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(SSWindowDragDrop::isInputOk(c.paths, c.onlyImages, c.onlyCsv), c.accepted);
    }
}

TEST(SSWindowDragDropTest, AcceptedDropReachesTheDelegateRefusedOneDoesNot)
{
    RecordingDropTarget attachments;
    SSWindowDragDrop attachWindow;
    attachWindow.setDragDelegate(&attachments);
    attachWindow.resize(200, 200);
    attachWindow.show();
    EXPECT_TRUE(dropOn(&attachWindow, {"/tmp/a.png", "/tmp/b.txt"}));
    // Both files arrive in a single call, in the order they were dropped.
    ASSERT_EQ(attachments.received.size(), 1);
    EXPECT_EQ(attachments.received.at(0), (QStringList{"/tmp/a.png", "/tmp/b.txt"}));

    RecordingDropTarget photos;
    SSWindowDragDrop photoWindow;
    photoWindow.setDragDelegate(&photos);
    photoWindow.setDragOnlyImages(true);
    photoWindow.resize(200, 200);
    photoWindow.show();
    // The image is not let through on its own: the text file beside it refuses the drop.
    EXPECT_FALSE(dropOn(&photoWindow, {"/tmp/a.png", "/tmp/b.txt"}));
    EXPECT_TRUE(photos.received.isEmpty());
}

TEST(SSWindowDragDropTest, EscapeGoesToTheControllerThatTakesIt)
{
    CallLog log;
    SSWindowDragDrop window;
    window.resize(200, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    // No controller is attached yet, and the window has to cope with that.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(log.calls.isEmpty());

    MockAttachedController controller(log, QStringLiteral("photo"), &window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(log.calls, QStringList{"photo.handleEscape"});
    EXPECT_EQ(SSWindowController::controllerOf(&window), &controller);
}

TEST(SSWindowControllerTest, ControllerLinkEndsWithEitherSide)
{
    CallLog log;
    auto window = std::make_unique<QWidget>();
    {
        // The inner scope destroys the controller while the window lives on, so the lookup must
        // then find nothing.
        MockAttachedController controller(log, QStringLiteral("a"), window.get());
        EXPECT_EQ(SSWindowController::controllerOf(window.get()), &controller);
    }
    EXPECT_EQ(SSWindowController::controllerOf(window.get()), nullptr);

    auto controller = std::make_unique<MockAttachedController>(log, QStringLiteral("b"), window.get());
    // Only the address is kept. The widget is destroyed before the lookup, which therefore has to
    // work without reading from it.
    const QWidget *gone = window.get();
    window.reset();
    EXPECT_EQ(SSWindowController::controllerOf(gone), nullptr);
}
