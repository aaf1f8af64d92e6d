#pragma once

// The about and product view, reached through the shared services object
// once its window was opened; implemented by the preferences subsystem.
class MoreViewController
{
public:
    virtual ~MoreViewController() = default;

    // With false the page is also rebuilt, so that appearance-dependent fonts
    // and colours are chosen again.
    virtual void changeThemeMore(bool withoutRebuild) = 0;
};
