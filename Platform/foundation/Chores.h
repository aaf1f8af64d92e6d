#pragma once

#include <functional>

// Work handed off the main thread that no one waits for: letting go of large
// structures, saving settings, handing memory back. It runs on a pool of its
// own, not on Qt's global one: the raster engine splits large paints into
// parts run on the global pool while the main thread waits for them, so a
// chore queued there (or one that waits for a read) held the paint back.
namespace Chores {

void start(std::function<void()> chore);

} // namespace Chores
