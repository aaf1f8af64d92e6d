#pragma once

class SCColorWell;

// Told of a click on a colour well before the colour panel opens.
class SCColorWellDelegate
{
public:
    virtual ~SCColorWellDelegate() = default;
    virtual void colorWellClicked(SCColorWell *sender) = 0;
};
