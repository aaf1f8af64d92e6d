#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

class QToolButton;

// A row of segments for toolbars and touch-bar strips, each with a label and
// an optional fixed width (0: the segment sizes itself, sharing any room the
// control has beyond what its segments need). A segment narrower than
// minWidth is widened to it when the control's frame is set. A frame exactly
// 24 points high is refused, so a strip that proposes its own item height
// cannot squeeze the control; any other frame is applied.
class SCSegmentedControlTB : public QWidget
{
    Q_OBJECT
public:
    enum class TrackingMode { SelectOne = 0, SelectAny = 1, Momentary = 2 };

    explicit SCSegmentedControlTB(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    QString label(int segment) const;
    void setLabel(const QString &label, int segment);
    // The width the segment is shown with.
    double width(int segment) const;
    // 0 lets the segment size itself.
    void setWidth(double width, int segment);
    bool isEnabledForSegment(int segment) const;
    void setEnabled(bool enabled, int segment);
    TrackingMode trackingMode() const { return m_trackingMode; }
    void setTrackingMode(TrackingMode mode);
    // -1 when none is selected.
    int selectedSegment() const;
    void setSelectedSegment(int segment);
    bool isSelectedForSegment(int segment) const;
    void setSegmentFont(const QFont &font);

    qint64 minWidth() const { return m_minWidth; }
    void setMinWidth(qint64 width) { m_minWidth = width; }

    QRectF frame() const { return QRectF(geometry()); }
    void setFrame(const QRectF &frame);
    // Just wide enough for every segment.
    void sizeToFit();
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose a segment; selectedSegment() tells which.
    void segmentChosen(int segment);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Segment
    {
        QToolButton *button = nullptr;
        double fixedWidth = 0;
    };
    double naturalWidth(int segment) const;
    void placeSegments();
    void pressed(int segment);
    bool valid(int segment) const { return segment >= 0 && segment < m_segments.size(); }

    QList<Segment> m_segments;
    TrackingMode m_trackingMode = TrackingMode::SelectOne;
    qint64 m_minWidth = 0;
    int m_selected = -1;
};
