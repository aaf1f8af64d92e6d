#pragma once

class KitTextField;

// What a text field tells the object that follows its editing. All optional.
class KitTextFieldDelegate
{
public:
    virtual ~KitTextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(KitTextField *textField) {}
    virtual void textFieldDidEndEditing(KitTextField *textField) {}
    // Return was pressed; the answer is whether the field handled it.
    virtual bool textFieldShouldReturn(KitTextField *textField) { return true; }
    // The text changed by typing (not by setText).
    virtual void textFieldDidChange(KitTextField *textField) {}
};
