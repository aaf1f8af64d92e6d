#pragma once

#include <QCheckBox>
#include <QRectF>

// The program's check box, in the 13-point system font. Its state is 1 when
// checked and 0 otherwise; a mixed state counts as 0.
class SCButtonCheck : public QCheckBox
{
    Q_OBJECT
public:
    explicit SCButtonCheck(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

    int state() const { return checkState() == Qt::Checked ? 1 : 0; }
    void setState(int state) { setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked); }
    void sizeToFit() { resize(sizeHint()); }

protected:
    // In a dark appearance the box is drawn lighter than the window, so that
    // an unticked box can be seen at all.
    void paintEvent(QPaintEvent *event) override;
};
