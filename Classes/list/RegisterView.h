#pragma once

#include "kit/KitView.h"

class RegisterViewDelegate;

// The index strip beside the contact list. Its subviews are the entries,
// each tagged with the section it stands for; a touch or a drag over an entry
// reports that section to the delegate, again at every movement.
class RegisterView : public KitView
{
    Q_OBJECT
public:
    explicit RegisterView(const QRectF &frame = QRectF());

    RegisterViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(RegisterViewDelegate *delegate) { m_delegate = delegate; }

    void touchesBegan(const KitTouch &touch) override;
    void touchesMoved(const KitTouch &touch) override;
    void touchesEnded(const KitTouch &) override {}
    void touchesCancelled(const KitTouch &) override {}

private:
    void report(const KitTouch &touch);

    RegisterViewDelegate *m_delegate = nullptr;
};
