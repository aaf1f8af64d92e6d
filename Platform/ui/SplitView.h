#pragma once

#include <QSplitter>

#include <functional>

// A split view of panes side by side whose first divider the program places
// by coordinate (the first pane's width) and keeps within limits its
// delegate gives. It reports every change of its panes' sizes: a drag of the
// divider, a move by the program and a resize of the whole view alike.
//
// Only the first pane's width is limited; the first pane keeps its width when
// the view grows or shrinks.
class SplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit SplitView(QWidget *parent = nullptr);

    // The divider's coordinate: the first pane's width.
    double position() const;
    // Moves the divider; the limits apply.
    void setPosition(double position);

    // The limits of the divider's coordinate; a limit of 0 or less is none.
    // Set them once the panes are in the view.
    void setConstraints(double minimum, double maximum);
    double minimumCoordinate() const { return m_minimum; }
    double maximumCoordinate() const { return m_maximum; }
    // The coordinate a proposed one is held to.
    double constrained(double proposed) const;

    // Called after every change of the panes' sizes.
    void setResizeCallback(std::function<void()> callback) { m_resized = std::move(callback); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyConstraints();
    void reportResize();

    double m_minimum = 0;
    double m_maximum = 0;
    std::function<void()> m_resized;
};
