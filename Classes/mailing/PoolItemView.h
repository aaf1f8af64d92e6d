#pragma once

#include <QWidget>

class SCPhotoFrameView;

// One entry of a pool window (a row of the attachments window, a tile of
// the photo window): its pool number, whether the mailing sends it (shown by
// its frame), whether it may be changed now (not while an import runs) and
// the requests the user makes of it, which the window handles. The kinds
// differ in what they show and which buttons they have.
class PoolItemView : public QWidget
{
    Q_OBJECT
public:
    qint64 parmNumber() const { return m_parmNumber; }
    bool parmSelected() const { return m_parmSelected; }
    void setParmSelected(bool selected);
    bool parmEditable() const { return m_parmEditable; }
    void setEditable(bool editable);
    // A single chosen entry has nowhere to move to.
    void setMoveHidden(bool hidden);

Q_SIGNALS:
    void selectionChanged(PoolItemView *item);
    // Towards the front of the mailing's order (up, left) or away from it.
    void moveRequested(PoolItemView *item, bool forward);
    void removeRequested(PoolItemView *item);

protected:
    PoolItemView(qint64 number, bool selected, QWidget *parent);

    bool moveHidden() const { return m_moveHidden; }
    SCPhotoFrameView *frameView() const { return m_frameView; }
    // Shows the buttons that fit the entry's state.
    virtual void updateButtons() = 0;
    // Whether a click released at this point toggles the choice.
    virtual bool clickChooses(const QPointF &point) const = 0;

    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint64 m_parmNumber = 0;
    bool m_parmSelected = false;
    bool m_parmEditable = true;
    bool m_moveHidden = false;
    SCPhotoFrameView *m_frameView = nullptr;
};
