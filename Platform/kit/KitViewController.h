#pragma once

#include <QObject>
#include <QPointer>

class KitView;

// Owns a tree of touch-style views, made on first use of view(). While the
// view sits in no superview the controller owns it; once added to one, the
// superview owns it (as any subview).
class KitViewController : public QObject
{
    Q_OBJECT
public:
    explicit KitViewController(QObject *parent = nullptr);
    ~KitViewController() override;

    KitView *view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(KitView *view);

protected:
    // Makes the view; the default is a plain view of 320 x 480 points.
    virtual void loadView();
    // Runs once, after the view was made.
    virtual void viewDidLoad() {}

private:
    QPointer<KitView> m_view;
};
