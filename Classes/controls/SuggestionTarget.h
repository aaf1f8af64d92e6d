#pragma once

class SuggestionWindowController;

// The object a suggestion popup works for (the person card): it takes a
// suggestion chosen with the mouse and hears when the popup has closed.
class SuggestionTarget
{
public:
    virtual ~SuggestionTarget() = default;

    // A row was chosen with the mouse; the sender's selectedSuggestion() is
    // its text.
    virtual void updateTvWithSuggestion(SuggestionWindowController *sender) = 0;
    // The popup closed. The target lets go of the controller here, with
    // deleteLater(): the controller may still be in one of its own handlers.
    virtual void deallocSuggestionWindow() = 0;
};
