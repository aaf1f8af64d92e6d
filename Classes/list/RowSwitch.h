#pragma once

#include "kit/KitSwitch.h"

// The switch of a contact row in assignment mode or a mailing review. It
// knows the full-list section and row of its person as properties of its
// own: a tag that encodes both runs out of row numbers in a section of
// 100,000 rows.
class RowSwitch : public KitSwitch
{
    Q_OBJECT
public:
    explicit RowSwitch(const QRectF &frame = QRectF()) : KitSwitch(frame) {}

    qint64 allSection() const { return m_allSection; }
    qint64 allRow() const { return m_allRow; }
    void setPlace(qint64 allSection, qint64 allRow)
    {
        m_allSection = allSection;
        m_allRow = allRow;
    }

private:
    qint64 m_allSection = -1;
    qint64 m_allRow = -1;
};
