#pragma once

#include <QPushButton>
#include <QRectF>

// The program's push button: made from a frame whose height is always 22
// points (origin and width as given), in the 13-point system font, with an
// empty title; its image is dimmed while it is disabled.
class SCButtonAction : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int fixedHeight = 22;

    explicit SCButtonAction(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

    // Width to fit the title (and image); the height stays.
    void sizeToFit();
};
