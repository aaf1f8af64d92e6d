#pragma once

#include "controls/SCFlippedView.h"

// The container view of the mailing's attachment and photo windows: the same
// empty top-left-origin view as SCFlippedView, under the name those windows
// use.
class NSFlippedView : public SCFlippedView
{
    Q_OBJECT
public:
    using SCFlippedView::SCFlippedView;
};
