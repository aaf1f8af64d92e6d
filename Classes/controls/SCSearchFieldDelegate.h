#pragma once

class SCSearchFieldCP;

// What the search field sends its delegate (the main toolbar's controller):
// the arrow keys move through the list while the text keeps the focus, and
// Escape ends the search.
class SCSearchFieldDelegate
{
public:
    virtual ~SCSearchFieldDelegate() = default;

    virtual void arrowDownPressed(SCSearchFieldCP *sender) = 0;
    virtual void arrowUpPressed(SCSearchFieldCP *sender) = 0;
    virtual void cancelSearch(SCSearchFieldCP *sender) = 0;
};
