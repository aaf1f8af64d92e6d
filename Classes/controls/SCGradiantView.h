#pragma once

#include <QRectF>
#include <QWidget>

// The grey gradient bar of the main window's panels (header, footer and
// bottom bars, mode bars, progress panels). Drawn in bottom-up coordinates
// like the window's other bars: y = 0 is the bar's foot, and lineRect is
// given that way too. The light or dark look is decided at every drawing
// from the setting "UiAppearance" (2 dark, 0 follow the desktop).
class SCGradiantView : public QWidget
{
    Q_OBJECT
public:
    explicit SCGradiantView(QWidget *parent = nullptr);

    bool clearBackground() const { return m_clearBackground; }
    void setClearBackground(bool clear);
    bool topLine() const { return m_topLine; }
    void setTopLine(bool line);
    bool noFrame() const { return m_noFrame; }
    void setNoFrame(bool noFrame);
    QRectF lineRect() const { return m_lineRect; }
    void setLineRect(const QRectF &rect);

    static bool barIsDark();
    // Paints the bar into a painter whose coordinates are the widget's own
    // (top-down); the bar's own bottom-up geometry is applied inside.
    void drawBar(QPainter &painter, const QSizeF &size, bool dark) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_lineRect;
    bool m_clearBackground = false;
    bool m_topLine = false;
    bool m_noFrame = false;
};
