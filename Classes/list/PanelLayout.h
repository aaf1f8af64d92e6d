#pragma once

#include <QRectF>

// Where the list panel's views go, worked out without any view: for the
// list's width, the window's height, the zoom step, the side of the scroll
// bar and the bars that are shown.
//
// Two coordinate systems meet here. The bars (header, progress panel,
// mailing footer, bottom bar) and the scroll bar lie in the main window's
// content view and are given bottom-up, as is everything placed inside a bar
// (relative to its bar). The list, the index strip and the activity
// indicator lie in the list's toolkit window and are given top-down.
class PanelLayout
{
public:
    struct Input
    {
        // The running width of the list (the left pane's width less 46).
        double leftWidth = 0;
        // The content view's height.
        double windowHeight = 0;
        qint64 sizeValueList = 4;
        bool scrollBarOnTheRight = false;
        bool bottomBarVisible = false;
        bool headerShown = false;
        // Fitted width of the header's Done button.
        double doneWidth = 0;
        double doneHeight = 22;
        bool progressShown = false;
        bool assignMode = false;
        bool footerShown = false;
        // Fitted size of the footer's continue button.
        double continueWidth = 0;
        double continueHeight = 22;
    };

    struct Header
    {
        QRectF bar;
        QRectF line;
        QRectF done;
        QRectF text;
        QRectF allOn;
        QRectF allOff;
        QRectF textChangeAll;
        double fontSize = 13;
    };

    struct Progress
    {
        QRectF panel;
        QRectF indicator;
        QRectF image;
        QRectF text;
        QRectF bar;
        QRectF status;
        QRectF cancel;
        double fontSize = 13;
    };

    struct Footer
    {
        QRectF bar;
        QRectF continueButton;
        QRectF textOk;
        QRectF textError;
        double fontSize = 13;
    };

    struct Frames
    {
        Header header;
        Progress progress;
        Footer footer;
        // Toolkit coordinates.
        QRectF indexStrip;
        QRectF list;
        QRectF activityIndicator;
        // Window coordinates.
        bool bottomBarShown = false;
        QRectF bottomBar;
        QRectF textEntries;
        double entriesFontSize = 12;
        QRectF scroller;
    };

    static constexpr double headerHeight = 52;
    static constexpr double progressHeight = 52;
    static constexpr double footerHeight = 42;
    static constexpr double bottomBarHeight = 18;
    static constexpr double scrollerWidth = 15;
    static constexpr double indexStripWidth = 32;
    // The left pane is this much wider than the list.
    static constexpr double paneExtra = 46;
    // Limits of the divider (the left pane's width) and the list's width
    // when nothing usable is stored.
    static constexpr double minimumPaneWidth = 300;
    static constexpr double maximumPaneWidth = 600;
    static constexpr double defaultLeftWidth = 400;

    static Frames arrange(const Input &input);

    // Zoom steps 1 and 2 take the smaller fonts and bars.
    static bool smallZoom(qint64 sizeValueList) { return sizeValueList <= 2; }

    // The setting "leftWidth" holds the left pane's width; read back it
    // gives the list's width. A value outside the divider's limits, or none,
    // gives the default list width.
    static double leftWidthFromSetting(qint64 stored);
    static qint64 settingFromPaneWidth(double paneWidth);
};
