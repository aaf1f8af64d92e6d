#pragma once

#include <QWidget>

// A container view that draws nothing itself. Its origin is at the top left,
// which Qt's widgets have anyway; windows that stack rows and tiles from the
// top hold them in one.
class SCFlippedView : public QWidget
{
    Q_OBJECT
public:
    explicit SCFlippedView(QWidget *parent = nullptr);

    static constexpr bool isFlipped() { return true; }
};
