#pragma once

#include "core/ToolBox.h"

#include <QMainWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class KitHostView;
class QMessageBox;

// A fresh settings file per test, a shown main window whose central widget is
// the list panel's host view, and the shared object built on them. The
// appearance is process-wide, so every test leaves the desktop's own in force.
class ToolBoxFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings to write before the shared object reads its mirrors.
    virtual void prepareSettings() {}
    void makeToolBox();

    // The visible sheet or alert box on the window (or a top-level box when
    // the window is none); none when there is no such box.
    static QMessageBox *openBox(QWidget *window = nullptr);
    static int countVisibleTopLevelBoxes();
    static void settle();
    // Toolkit alerts run their own event loop until answered: lets the next
    // one show, hands its box to `check` and presses the button titled
    // `press` (the first one when empty). Returns whether an alert came.
    static bool answerToolkitAlert(const std::function<void(QMessageBox *)> &check, const QString &press = {});

    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *hostView = nullptr;
    std::unique_ptr<ToolBox> box;
};
