#pragma once

#include <QPointer>
#include <QRectF>
#include <QScrollBar>

#include <optional>

// The program's own vertical scroll bar. Views that hide their own scroll
// indicators show one of these beside them: it follows the visible part of
// the content with a value from 0 to 1 and a knob proportion, and reports
// which part the user hit, so its owner decides how far to scroll.
//
// It keeps a backing view (viewBackAlways) of the same frame: the owner adds
// the backing view to the scroll bar's parent first and the scroll bar above
// it, and colours the backing view. Moving, resizing, showing and hiding the
// scroll bar do the same to the backing view; the backing view goes with the
// scroll bar.
class KitScrollView;
class QAbstractScrollArea;

class SCScroller : public QScrollBar
{
    Q_OBJECT
public:
    enum class Part { None, DecrementPage, Knob, IncrementPage, DecrementLine, IncrementLine, KnobSlot };

    // What a scroll bar shows for content of a height seen through a height
    // at an offset: hidden while everything fits.
    struct Display
    {
        bool hidden = true;
        double value = 0;
        double knobProportion = 1;
    };

    explicit SCScroller(const QRectF &frame = QRectF(), QWidget *parent = nullptr);
    ~SCScroller() override;

    QWidget *viewBackAlways() const { return m_back; }

    QRectF frame() const { return QRectF(geometry()); }
    void setFrame(const QRectF &frame);
    void setVisible(bool visible) override;

    // Position of the knob, 0 at the top and 1 at the foot.
    double doubleValue() const;
    void setDoubleValue(double value);
    // Share of the track the knob covers, 0 to 1.
    double knobProportion() const { return m_knobProportion; }
    void setKnobProportion(double proportion);
    // The part the user hit with the action being reported.
    Part hitPart() const { return m_hitPart; }

    static Display displayFor(double contentHeight, double visibleHeight, double offset);
    // Shows the display for the content (hides the bar when it all fits).
    void follow(double contentHeight, double visibleHeight, double offset);
    // The offset the owner scrolls to for the part hit: a visible height
    // up or down for a page, the value's share of the scrollable height for
    // the knob and the arrows; none for a click in the empty slot or a page
    // beyond the end.
    static std::optional<double> offsetForPart(Part part, double value, double contentHeight, double visibleHeight,
                                               double offset);
    // For an owner whose text scrolls in a scroll area of its own: show the
    // area's vertical place, and move the area to the part the user hit.
    void followArea(const QAbstractScrollArea *area);
    void scrollArea(QAbstractScrollArea *area) const;
    // The same for a list or scroll view of our own kit.
    void followView(const KitScrollView *view);
    void scrollView(KitScrollView *view) const;

Q_SIGNALS:
    // The user moved the knob, clicked the track or an arrow, or turned the
    // wheel over the bar; hitPart() and doubleValue() tell what and where.
    void scrollerAction(SCScroller *sender);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int range = 100000;
    void userAction(int action);
    void applyKnobProportion();

    QPointer<QWidget> m_back;
    double m_knobProportion = 1;
    Part m_hitPart = Part::None;
    bool m_reporting = false;
};
