#pragma once

#include <QPushButton>

// A push button that fits itself to a new title and grows or shrinks to the
// left: its right edge stays where it was.
class ButtonSizeToFit : public QPushButton
{
    Q_OBJECT
public:
    explicit ButtonSizeToFit(QWidget *parent = nullptr);

    void setTitleAndSizeToFit(const QString &title);
};
