#pragma once

#include <QWidget>

// The content of the suggestion popup: a rounded background in the window
// colour of the appearance, holding the rows top-down. It sees the pointer
// over the whole popup, also while a button is held, and tells its
// controller which row the pointer is over and where a press ends.
class RoundedCornersView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundedCornersView(QWidget *parent = nullptr);

    double rcvCornerRadius() const { return m_cornerRadius; }
    void setRcvCornerRadius(double radius);

Q_SIGNALS:
    // The row under the pointer changed (none: the pointer left every row).
    void pointerOverRow(QWidget *row);
    // A press in the popup ended here.
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *rowAt(const QPoint &position) const;
    void pointerAt(const QPoint &position);

    double m_cornerRadius = 10;
    QWidget *m_rowUnderPointer = nullptr;
};
