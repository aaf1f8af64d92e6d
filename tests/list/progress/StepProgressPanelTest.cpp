/*
 * Steps a progress panel through successful, failed and replaced runs, and checks its counter,
 * texts and closing timer. Each test prepares a run with startRun and then calls showProgressArea
 * once per step, which advances the counter. Closing depends on timers, so the tests that wait for
 * it keep the event loop turning.
 */
#include "EventLoop.h"
#include "core/Translations.h"
#include "list/StepProgressPanel.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class StepProgressPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Translations::install();
        panel.setHost(&host);
        panel.placed = [this] { ++placements; };
    }

    // The counter starts at -1 so that the first call shows 0. The total is one more than the
    // steps: with 2 steps the calls give 0, 1, 2, and a fourth reaches 3, the success.
    void startRun(qint64 steps, StepProgressPanel::Run run = {})
    {
        panel.setRun(run);
        panel.setCurrentProgress(-1);
        panel.setTotalProgress(steps + 1);
    }

    static bool waitUntil(const std::function<bool()> &condition)
    {
        QDeadlineTimer deadline(10000);
        while (!condition() && !deadline.hasExpired())
            vendaro::test::spin(10);
        // Asks once more, so a condition met during the last spin still counts.
        return condition();
    }

    // Declared before the panel, so it is destroyed after it and outlives the panel that points to
    // it.
    QWidget host;
    StepProgressPanel panel;
    int placements = 0;
};

} // namespace

TEST_F(StepProgressPanelTest, CountsEveryStepThenShowsSuccessAndCloses)
{
    int counted = 0;
    StepProgressPanel::Run run;
    run.title = QStringLiteral("Assigning");
    run.stepStatus = [&counted] { return QStringLiteral("changed: %1").arg(counted); };
    run.successStatus = [] { return QStringLiteral("Done!"); };
    startRun(2, run);
    QList<qint64> seen;
    for (int call = 0; call < 3; ++call) {
        panel.showProgressArea();
        seen.append(panel.currentProgress());
        ++counted;
        ASSERT_TRUE(panel.isShown());
        EXPECT_NE(panel.progressStatus()->text(), QStringLiteral("Done!"));
    }
    EXPECT_EQ(seen, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(panel.progressBar()->value(), 2);
    // The status is built during the call: the third one saw 2, although counted is 3 by now.
    EXPECT_EQ(panel.progressStatus()->text(), QStringLiteral("changed: 2"));
    EXPECT_EQ(panel.progressText()->text(), QStringLiteral("Assigning"));
    // Three calls place the panel once, since later steps reuse the one shown.
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(panel.progressCancel(), nullptr);

    panel.showProgressArea();
    EXPECT_EQ(panel.currentProgress(), 3);
    EXPECT_EQ(panel.progressBar()->value(), 3);
    EXPECT_EQ(panel.progressStatus()->text(), QStringLiteral("Done!"));
    EXPECT_TRUE(waitUntil([this] { return !panel.progressView(); })) << "the panel closes after its success";
}

TEST_F(StepProgressPanelTest, AFailureShowsItsTextOnceAndEndsTheRun)
{
    StepProgressPanel::Run run;
    run.withCancel = true;
    startRun(5, run);
    panel.showProgressArea();
    ASSERT_NE(panel.progressCancel(), nullptr);
    bool cancelled = false;
    // Set after the button exists, so the click has to use the handler current at that moment.
    panel.cancelPressed = [&cancelled] { cancelled = true; };
    panel.progressCancel()->click();
    EXPECT_TRUE(cancelled);

    panel.progressFailedWithError(QStringLiteral("Failed! (changed: 1)"));
    // The counter holds -9 as the mark of a failed run.
    EXPECT_EQ(panel.currentProgress(), -9);
    EXPECT_EQ(panel.progressStatus()->text(), QStringLiteral("Failed! (changed: 1)"));
    EXPECT_EQ(panel.progressStatus()->textColor(), QColor(Qt::red));
    panel.showProgressArea();
    EXPECT_EQ(panel.currentProgress(), -9) << "a failed run counts no further";
    ASSERT_NE(panel.timerInitProgress(), nullptr);
    EXPECT_EQ(panel.timerInitProgress()->interval(), StepProgressPanel::failureCloseMs);
}

TEST_F(StepProgressPanelTest, ANewRunReplacesAPanelWaitingForItsReset)
{
    // Without steps the total is 1: the first call shows 0, the second succeeds and leaves the
    // reset timer pending.
    startRun(0);
    panel.showProgressArea();
    panel.showProgressArea();
    ASSERT_NE(panel.timerInitProgress(), nullptr);
    // A QPointer turns null if the old view is deleted, so it can be tested safely below.
    const QPointer<SCGradiantView> first = panel.progressView();

    startRun(1);
    panel.showProgressArea();
    vendaro::test::spin(50);
    EXPECT_TRUE(first.isNull() || first->isHidden());
    ASSERT_TRUE(panel.progressView());
    EXPECT_NE(panel.progressView(), first.data());
    EXPECT_EQ(panel.timerInitProgress(), nullptr);
    // No further call is made here, so a leftover timer of the first run would show itself by
    // closing the panel.
    vendaro::test::spin(600);
    EXPECT_TRUE(panel.isShown()) << "the old reset does not close the new panel";
}
