#include "ui/ScreenKeeper.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void ScreenKeeper::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || app->findChild<ScreenKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ScreenKeeper(app));
}

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped, so a window is fitted
    // before the user sees it anywhere else.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    if (widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    WindowPlacement::keepOnScreen(widget);
    return false;
}
