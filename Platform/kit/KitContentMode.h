#pragma once

// How an image fills the bounds of the view that shows it.
enum class KitContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
};
