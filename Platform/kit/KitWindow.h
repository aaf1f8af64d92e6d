#pragma once

#include "kit/KitView.h"

class KitViewController;

// The root of a tree of touch-style views inside a host view.
class KitWindow : public KitView
{
    Q_OBJECT
public:
    explicit KitWindow(const QRectF &frame = QRectF());

    KitViewController *rootViewController() const { return m_root; }
    // Shows the controller's view filling the window (the window does not
    // own the controller).
    void setRootViewController(KitViewController *controller);
    void makeKeyAndVisible();

    void layoutSubviews() override;

private:
    KitViewController *m_root = nullptr;
};
