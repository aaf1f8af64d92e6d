#pragma once

// What the product list asks of the about page it sits in.
class AppsViewDelegate
{
public:
    virtual ~AppsViewDelegate() = default;

    // Scrolls the page so that the offset is at its top.
    virtual void scrollToY(double y) = 0;
    // Builds the page again (which makes a new product list).
    virtual void handleFooterView() = 0;
};
