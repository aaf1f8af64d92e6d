/*
 * Works out the list panel's frames by plain arithmetic on one Input, keeping no state between
 * calls. arrange() takes the horizontal offset from the scroll bar's side, lets a helper fill each
 * bar that is shown, then shortens the list for the header, footer and bottom bar and finally fits
 * the scroll bar to what is left. A bar that is not shown keeps its default, empty rectangles. Two
 * small functions convert between the stored pane width and the list's width.
 */
#include "list/PanelLayout.h"

#include <cmath>

namespace {

PanelLayout::Header headerFrames(const PanelLayout::Input &in, double x)
{
    PanelLayout::Header h;
    const bool small = PanelLayout::smallZoom(in.sizeValueList);
    h.bar = QRectF(x, in.windowHeight - PanelLayout::headerHeight, in.leftWidth - 1, PanelLayout::headerHeight);
    const double width = h.bar.width();
    // Measured back from the right edge: a list width of 400 and a Done width of 60 give a bar of
    // 399, Done at 334 and a line ending at 330, 4 points short of it.
    h.line = QRectF(5, small ? 28 : 29, width - in.doneWidth - 14, 1);
    h.done = QRectF(width - in.doneWidth - 5, 16, in.doneWidth, in.doneHeight);
    h.text = QRectF(10, PanelLayout::headerHeight - 22, h.done.x() - 10, 18);
    // The two 48-point fields fill the 96 points before Done, 238 to 286 and 286 to 334 in the
    // same example.
    h.allOn = QRectF(h.done.x() - 96, 0, 48, 28);
    h.allOff = QRectF(h.allOn.right(), 0, 48, 28);
    h.textChangeAll = QRectF(10, 5, h.allOn.x() - 10, 18);
    h.fontSize = small ? 12 : 13;
    return h;
}

PanelLayout::Progress progressFrames(const PanelLayout::Input &in, double x)
{
    PanelLayout::Progress p;
    const bool small = PanelLayout::smallZoom(in.sizeValueList);
    p.panel = QRectF(x, in.windowHeight - PanelLayout::progressHeight, in.leftWidth, PanelLayout::progressHeight);
    const double width = p.panel.width();
    p.indicator = QRectF(9, in.assignMode ? 17 : 12, 23, 20);
    p.image = QRectF(9, p.indicator.y(), 23, 20);
    if (small) {
        p.text = QRectF(40, 33, width - 40, 18);
        p.bar = QRectF(40, 21, width - 75, 11);
    } else {
        p.text = QRectF(40, 34, width - 40, 18);
        p.bar = QRectF(40, 20, width - 75, 13);
    }
    p.status = QRectF(40, 3, width - 40, 17);
    // Starts one point after the progress bar, which ends at width - 35 at either zoom.
    p.cancel = QRectF(width - 34, 19, 34, 34);
    p.fontSize = small ? 12 : 13;
    return p;
}

PanelLayout::Footer footerFrames(const PanelLayout::Input &in, double x)
{
    PanelLayout::Footer f;
    const bool small = PanelLayout::smallZoom(in.sizeValueList);
    const double height = PanelLayout::footerHeight;
    f.bar = QRectF(x, 0, in.leftWidth - 1, height);
    f.continueButton = QRectF(f.bar.width() - in.continueWidth - 5, 6, in.continueWidth, in.continueHeight);
    // The texts sit a point higher at the larger zoom steps and a point
    // lower without the bottom bar.
    const double okDrop = (small ? 22 : 21) + (in.bottomBarVisible ? 0 : 1);
    const double width = f.continueButton.x() - 10;
    // With the bottom bar and a larger zoom step this is 42 - 21 = 21, and the error text lies at
    // 5.
    f.textOk = QRectF(10, height - okDrop, width, 18);
    f.textError = QRectF(10, height - okDrop - 16, width, 18);
    f.fontSize = small ? 12 : 13;
    return f;
}

} // namespace

PanelLayout::Frames PanelLayout::arrange(const Input &in)
{
    Frames frames;
    const bool right = in.scrollBarOnTheRight;
    const double barX = right ? indexStripWidth : 16;
    const double height = in.windowHeight;

    if (in.headerShown)
        frames.header = headerFrames(in, barX);
    if (in.progressShown)
        frames.progress = progressFrames(in, barX);
    if (in.footerShown)
        frames.footer = footerFrames(in, barX);

    if (right) {
        frames.indexStrip = QRectF(0, 20, indexStripWidth, height);
        frames.list = QRectF(indexStripWidth, 0, in.leftWidth - 1, height);
        frames.activityIndicator = QRectF(7, 2, 19, 19);
    } else {
        frames.indexStrip = QRectF(in.leftWidth + 16, 20, indexStripWidth, height);
        frames.list = QRectF(16, 0, in.leftWidth - 1, height);
        frames.activityIndicator = QRectF(in.leftWidth + 21, 2, 19, 19);
    }
    if (in.headerShown) {
        // setY moves the top edge and keeps the bottom, so the list is already shorter here;
        // setHeight arrives at the same value.
        frames.list.setY(headerHeight);
        frames.list.setHeight(height - headerHeight);
    }
    if (in.footerShown)
        frames.list.setHeight(frames.list.height() - footerHeight);
    if (in.bottomBarVisible) {
        const bool small = smallZoom(in.sizeValueList);
        frames.bottomBarShown = true;
        frames.bottomBar = QRectF(barX, 0, in.leftWidth - 1, bottomBarHeight);
        frames.textEntries = QRectF(10, 0, in.leftWidth - 20, small ? 16 : 18);
        frames.entriesFontSize = small ? 11 : 12;
        if (in.footerShown) {
            // footerFrames put the bar at the window's bottom edge, which the bottom bar now
            // takes.
            frames.footer.bar.translate(0, bottomBarHeight);
        }
        frames.list.setHeight(frames.list.height() - bottomBarHeight);
    }
    // Turns the list's top-down position into a bottom-up one. In a window 800 high with header,
    // footer and bottom bar the list has y 52 and height 688, so the scroll bar starts at 60, just
    // above the 42 + 18 of the lower bars.
    frames.scroller = QRectF(right ? in.leftWidth + 31 : 0, height - frames.list.y() - frames.list.height(),
                             scrollerWidth, frames.list.height());
    return frames;
}

double PanelLayout::leftWidthFromSetting(qint64 stored)
{
    // Both limits are accepted: 300 gives a list width of 254 and 600 gives 554. The default is
    // already a list width, so nothing is subtracted from it.
    if (stored < minimumPaneWidth || stored > maximumPaneWidth)
        return defaultLeftWidth;
    return double(stored) - paneExtra;
}

qint64 PanelLayout::settingFromPaneWidth(double paneWidth)
{
    // The fraction is dropped: 446.8 is stored as 446 and read back as a list width of 400.
    return qint64(std::trunc(paneWidth));
}
