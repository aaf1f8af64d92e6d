#pragma once

#include "kit/KitHostView.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QRect>

#include <memory>

namespace vendaro::test {

// A shown main window at the given place and size whose central widget is
// the list panel's host view: the window the shared object places its
// other windows from. hostView is set to that view.
inline std::unique_ptr<QMainWindow> showMainWindow(const QRect &geometry, KitHostView *&hostView)
{
    auto window = std::make_unique<QMainWindow>();
    hostView = new KitHostView;
    window->setCentralWidget(hostView);
    window->setGeometry(geometry);
    window->show();
    return window;
}

// Deletes the top-level message boxes a test left behind, so that none
// outlives it into the next.
inline void deleteMessageBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(widget))
            delete widget;
    }
}

} // namespace vendaro::test
