#pragma once

class KitButton;

// The pane that shows a person header hears of clicks on the photo.
class PersonHeaderDelegate
{
public:
    virtual ~PersonHeaderDelegate() = default;
    virtual void buttonPhotoPressed(KitButton *sender) = 0;
};
