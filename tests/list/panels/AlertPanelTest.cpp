/*
 * Shows real `AlertPanel` boxes and answers them from a timer while events are processed, then
 * compares the calls a `Recorder` delegate has logged. `runPanel` carries each round: it waits for
 * the modal box, notes its buttons, lets the test act on it and returns the titles. Two numberings
 * must be kept apart here, the button index that the delegate receives and the order in which the
 * buttons appear.
 */
#include "list/AlertPanel.h"
#include "core/GlobalLoc.h"
#include "kit/KitAlertDelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Logs each callback in the order of arrival. `answers()` tells the panel which callbacks the
// delegate handles, so a test can narrow `mask` to check that the others aren't called.
struct Recorder : KitAlertDelegate
{
    int mask = ClickedButtonAtIndex | WillPresent | DidPresent | WillDismissWithButtonIndex | DidDismissWithButtonIndex;
    QStringList log;
    int answers() const override { return mask; }
    void alertViewClickedButtonAtIndex(KitView *, qint64 i) override { log << QStringLiteral("clicked %1").arg(i); }
    void willPresentAlertView(KitView *) override { log << "willPresent"; }
    void didPresentAlertView(KitView *) override { log << "didPresent"; }
    void alertViewWillDismissWithButtonIndex(KitView *, qint64 i) override { log << QStringLiteral("willDismiss %1").arg(i); }
    void alertViewDidDismissWithButtonIndex(KitView *, qint64 i) override { log << QStringLiteral("didDismiss %1").arg(i); }
};

// Runs the panel and acts on the box once it is up; returns the box's
// button texts in order.
QStringList runPanel(AlertPanel *panel, const std::function<void(QMessageBox *)> &act,
                     const std::function<void()> &afterShow = {})
{
    QStringList titles;
    bool done = false;
    // Looks for the box and, if it isn't up yet, schedules itself again after 10 ms. It is a named
    // `std::function` because a lambda can't refer to itself directly.
    std::function<void()> poll = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, poll);
            return;
        }
        // The titles are read before `act` runs, since a click in there may close the box and its
        // buttons with it.
        for (QAbstractButton *b : box->findChildren<QPushButton *>())
            titles << b->text();
        act(box);
        done = true;
    };
    // Scheduled before `show()`, so the box would be answered even if that call ran an event loop
    // of its own.
    QTimer::singleShot(10, poll);
    panel->show();
    if (afterShow)
        afterShow();
    QElapsedTimer timer;
    timer.start();
    // Gives up after 5 seconds. If no box appeared, the returned list is empty and a comparison of
    // the titles fails where the test could otherwise hang.
    while (!done && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more round, so that calls queued by the answer reach the delegate before the test reads
    // its log.
    QApplication::processEvents();
    return titles;
}

// Matches the exact text and gives null if there is no such button, so the callers, which click
// the result at once, must name one that exists.
QPushButton *button(QMessageBox *box, const QString &text)
{
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Sends the key press to the box itself, which makes it independent of the window focus.
void pressKey(QMessageBox *box, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

TEST(AlertPanel, ButtonsGoInIndexOrderWithTheCancelButtonLast)
{
    Recorder delegate;
    QPointer<AlertPanel> panel = new AlertPanel(QStringLiteral("Rate"), QStringLiteral("Do you like it?"), &delegate,
                                                QStringLiteral("later"), {QStringLiteral("yes"), QStringLiteral("never")});
    EXPECT_EQ(panel->numberOfButtons(), 3);
    EXPECT_EQ(panel->cancelButtonIndex(), 0);
    EXPECT_EQ(panel->buttonTitleAtIndex(2), "never");
    // The cancel button has index 0 but is placed last. "never" is second on screen and still
    // reports index 2, as the log below shows.
    EXPECT_EQ(panel->buttonOrder(), (QList<qint64>{1, 2, 0}));
    const QStringList shown = runPanel(panel, [](QMessageBox *box) {
        EXPECT_EQ(box->text(), "Rate");
        EXPECT_EQ(box->informativeText(), "Do you like it?");
        button(box, "never")->click();
    });
    EXPECT_EQ(shown, (QStringList{"yes", "never", "later"}));
    EXPECT_EQ(delegate.log, (QStringList{"willPresent", "didPresent", "clicked 2", "willDismiss 2", "didDismiss 2"}));
    // Processing events outside a running event loop doesn't carry out `deleteLater()`, so the
    // deferred deletions are sent explicitly. The `QPointer` turns null once the panel is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull()); // a panel outside any view tree goes once answered
}

TEST(AlertPanel, EscapeAnswersTheCancelButtonOnlyWithSeveralButtons)
{
    Recorder delegate;
    // Only the click is answered, so each log below must hold one entry, without the present and
    // dismiss calls.
    delegate.mask = KitAlertDelegate::ClickedButtonAtIndex;
    auto *panel = new AlertPanel(QStringLiteral("Rate"), QString(), &delegate, QStringLiteral("later"),
                                 {QStringLiteral("yes"), QStringLiteral("never")});
    runPanel(panel, [](QMessageBox *box) { pressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(delegate.log, QStringList{"clicked 0"});

    delegate.log.clear();
    auto *single = new AlertPanel(QStringLiteral("Done"), QString(), &delegate, QStringLiteral("OK"), {});
    runPanel(single, [](QMessageBox *box) {
        pressKey(box, Qt::Key_Escape);
        // Gives a dismissal the chance to take effect; without it the box could still be visible
        // merely because the key had not been worked off.
        QApplication::processEvents();
        EXPECT_TRUE(box->isVisible());
        button(box, "OK")->click();
    });
    EXPECT_EQ(delegate.log, QStringList{"clicked 0"});
}

TEST(AlertPanel, AddedButtonsAndUnansweredOperations)
{
    Recorder delegate;
    delegate.mask = KitAlertDelegate::DidDismissWithButtonIndex;
    auto *panel = new AlertPanel(QString(), QStringLiteral("Successful"), &delegate, QString(), {});
    // An empty cancel title creates no button, so the numbering of the added ones starts at 0.
    EXPECT_EQ(panel->addButtonWithTitle(QStringLiteral("A")), 0);
    EXPECT_EQ(panel->addButtonWithTitle(QStringLiteral("B")), 1);
    // Makes B the cancel button by index. It is already last, so the order on screen stays A, B.
    panel->setCancelButtonIndex(1);
    const QStringList shown = runPanel(panel, [](QMessageBox *box) { button(box, "A")->click(); });
    EXPECT_EQ(shown, (QStringList{"A", "B"}));
    EXPECT_EQ(delegate.log, QStringList{"didDismiss 0"});
}

TEST(AlertPanel, SendLogsGoIntoATextAreaNotTheInformativeText)
{
    // The title is what marks a panel as a log. It is looked up in the same texts the program
    // uses, so the test holds in any language.
    const QString title = GlobalLoc::text(QStringLiteral("mailing-log"));
    auto *panel = new AlertPanel(title, QStringLiteral("line 1\nline 2"), nullptr, QStringLiteral("OK"), {});
    EXPECT_TRUE(panel->isLogPanel());
    runPanel(panel, [](QMessageBox *box) {
        EXPECT_TRUE(box->informativeText().isEmpty());
        auto *log = box->findChild<QPlainTextEdit *>(QStringLiteral("alertLog"));
        // A failed assertion leaves only this lambda and not the whole test; it guards the pointer
        // used in the next lines.
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->toPlainText(), "line 1\nline 2");
        EXPECT_TRUE(log->isReadOnly());
        EXPECT_EQ(log->lineWrapMode(), QPlainTextEdit::NoWrap);
        button(box, "OK")->click();
    });
    EXPECT_FLOAT_EQ(AlertPanel::logAreaHeight(900), 700.0f);
    EXPECT_FLOAT_EQ(AlertPanel::logAreaHeight(1500), 1000.0f);
    // A text exactly as high as the area already counts as needing to scroll; one unit less does
    // not.
    EXPECT_TRUE(AlertPanel::logNeedsScrollView(700, 700));
    EXPECT_TRUE(AlertPanel::logNeedsScrollView(700, 1400));
    EXPECT_FALSE(AlertPanel::logNeedsScrollView(700, 699));
}

} // namespace

// A caller may let go of the panel as soon as it is shown: the alert still
// comes up and its answer still reaches the delegate.
TEST(AlertPanel, APanelDeletedRightAfterShowStillShowsAndAnswers)
{
    Recorder delegate;
    auto *panel = new AlertPanel(QStringLiteral("Saved"), QStringLiteral("All done"), &delegate,
                                 QStringLiteral("OK"), {QStringLiteral("Again")});
    // Copied while the box is up, because neither the box nor the panel can be relied on after the
    // answer.
    QString shownText;
    const QStringList shown = runPanel(panel, [&](QMessageBox *box) {
        shownText = box->text() + QLatin1Char('/') + box->informativeText();
        button(box, "Again")->click();
    }, [panel] { delete panel; });
    EXPECT_EQ(shownText, QStringLiteral("Saved/All done"));
    EXPECT_EQ(shown, (QStringList{"Again", "OK"}));
    EXPECT_EQ(delegate.log, (QStringList{"willPresent", "didPresent", "clicked 1", "willDismiss 1", "didDismiss 1"}));
}
