/*
 * Checks a two-pane split view whose divider is held between 300 and 600, and the callback that
 * reports its changes.
 */
#include "ui/SplitView.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Panes
{
    SplitView split;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
    int reports = 0;

    Panes()
    {
        split.addWidget(left);
        split.addWidget(right);
        split.setConstraints(300, 600);
        // The callback counts into this very object, so a Panes must stay where it was built.
        split.setResizeCallback([this] { ++reports; });
        split.resize(1000, 500);
        split.show();
    }
};

TEST(SplitView, TheDividerStaysWithinItsLimits)
{
    Panes p;
    // Inside the limits the position is kept; 120 is raised to 300 and 800 lowered to 600.
    for (const auto &[proposed, expected] : {std::pair{450.0, 450.0}, {120.0, 300.0}, {800.0, 600.0}}) {
        p.split.setPosition(proposed);
        EXPECT_EQ(p.split.position(), expected) << proposed;
        EXPECT_EQ(p.left->width(), int(expected));
    }
    EXPECT_EQ(p.split.constrained(299), 300);
    EXPECT_EQ(p.split.constrained(601), 600);
}

TEST(SplitView, ReportsMovesAndResizesAndTheFirstPaneKeepsItsWidth)
{
    Panes p;
    p.split.setPosition(400);
    // Setting up may already have reported, so the resize below is judged by growth from this
    // count.
    const int afterMove = p.reports;
    EXPECT_GT(afterMove, 0);
    p.split.resize(1200, 500);
    EXPECT_GT(p.reports, afterMove);
    EXPECT_EQ(p.split.position(), 400);
    // The right pane takes all of the 200 added, less nothing but the divider's unchanged width.
    EXPECT_EQ(p.right->width(), 1200 - 400 - p.split.handleWidth());
}

} // namespace
