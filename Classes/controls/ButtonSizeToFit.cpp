/*
 * Moves x left by the added width: x 100 with width 60 growing to 80 becomes x 80.
 */
#include "controls/ButtonSizeToFit.h"

ButtonSizeToFit::ButtonSizeToFit(QWidget *parent)
    : QPushButton(parent)
{
}

void ButtonSizeToFit::setTitleAndSizeToFit(const QString &title)
{
    const int previousWidth = width();
    setText(title);
    const QSize fitted = sizeHint();
    setGeometry(x() - (fitted.width() - previousWidth), y(), fitted.width(), fitted.height());
}
