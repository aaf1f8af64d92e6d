/*
 * Creates a plain container widget whose background Qt does not fill automatically.
 */
#include "controls/SCFlippedView.h"

SCFlippedView::SCFlippedView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}
