#pragma once

#include <QWidget>

class QLabel;

// One row of the suggestion popup: its text, drawn in the selection colours
// while the row is highlighted. The pointer is followed by the popup's
// content view, so the row lets presses and moves through to it.
class HighlightingView : public QWidget
{
    Q_OBJECT
public:
    explicit HighlightingView(QWidget *parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
};
