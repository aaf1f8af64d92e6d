#pragma once

#include <QWidget>

class KitWindow;

// Puts a tree of touch-style views into a Qt window or pane: the host owns
// one KitWindow and, unless told otherwise, keeps it the host's size.
class KitHostView : public QWidget
{
    Q_OBJECT
public:
    explicit KitHostView(QWidget *parent = nullptr);

    KitWindow *kitWindow() const { return m_window; }
    bool windowFollowsSize() const { return m_follows; }
    void setWindowFollowsSize(bool follows);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KitWindow *m_window = nullptr;
    bool m_follows = true;
};
