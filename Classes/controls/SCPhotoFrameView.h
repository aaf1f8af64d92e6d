#pragma once

#include <QWidget>

// The frame behind a photo tile or an attachment row: a 3-point blue border
// while chosen, else a thin grey frame, darker at the top.
class SCPhotoFrameView : public QWidget
{
    Q_OBJECT
public:
    explicit SCPhotoFrameView(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
