#pragma once

#include "kit/KitEdgeInsets.h"

#include <QRectF>
#include <QSizeF>

class ListView;

// The geometry of the standard cell layouts, as pure functions of the list's
// measures and the layout's arguments, so it can be checked without views.
class CellGeometry
{
public:
    // What the layouts read of the list a cell belongs to.
    struct ListMetrics
    {
        double frameWidth = 0;
        double contentInsetRight = 0;
        KitEdgeInsets cellInset;
        double rowHeight = 0;
        bool editing = false;
    };
    static ListMetrics metricsOf(const ListView *list);

    static double usableWidth(const ListMetrics &list, double defPosX, bool ipad);
    // 8 on a list exactly 320 points wide, else defPosX.
    static double narrowListX(double frameWidth, double defPosX);

    // Simple row: the label's frame.
    static QRectF simpleLabelFrame(qint64 mode, bool accessoryOne, const ListMetrics &list, double usable,
                                   double defPosX);

    // Double row.
    struct DoubleColumns
    {
        double x = 0;
        double width = 0;      // W
        double titleWidth = 0; // T
        double textWidth = 0;
    };
    static bool doubleArrowRoom(bool editing, qint64 editingAccessoryType, qint64 accessoryType, qint64 mode);
    static DoubleColumns doubleColumns(qint64 mode, bool arrowRoom, double usable, double frameWidth,
                                       double defPosX);
    static bool doubleMeasuresText(qint64 mode) { return mode >= 10 && mode <= 29; }
    static double doubleCapTextHeight(qint64 mode, double textHeight);
    struct DoubleFrames
    {
        QRectF title;
        QRectF text;
        int textLines = 2; // 0: as many as needed
        bool tall = false;
    };
    static DoubleFrames doubleFrames(qint64 mode, const DoubleColumns &columns, double textHeight,
                                     double cellHeight);
    static QRectF doubleArrowFrame(const DoubleColumns &columns);
    static QRectF doubleLineFrame(const DoubleColumns &columns, double cellHeight);

    // Switch row.
    static QSizeF switchSize(qint64 sizeValueList);
    struct SwitchFrames
    {
        QRectF label;
        int labelLines = 1;
        QRectF switchFrame;
    };
    static SwitchFrames switchFrames(double cellHeight, qint64 sizeValueList, double usable, double defPosX);

    // Filter row.
    static double filterWidth(double usable, bool editing, bool selectable, double defPosX);
    static QRectF filterBadgeFrame(double rowHeight);
    static QRectF filterIconFrame(double width, double defPosX);
    static QRectF filterTextFrame(double width, double rowHeight, double defPosX);
    struct FilterCounter
    {
        bool badgeHidden = true;
        QRectF badge;
        double textWidth = 0;
    };
    // counterTextWidth: width of the counter's text in the badge's font.
    static FilterCounter filterCounter(qint64 counter, double counterTextWidth, const QRectF &badge,
                                       const QRectF &text, double width);

    // Date row.
    struct DateMetrics
    {
        double fontSize = 0;
        double labelHeight = 1;
        double stripHeight = 0;
    };
    static DateMetrics dateMetrics(qint64 sizeList);
    static double dateInsetX(qint64 sizeList, bool showPhoto, qint64 caller);
    static double dateWidth(double usable, double defPosX, bool hasSubText, bool ipad, qint64 caller);
    static QRectF dateMainFrame(qint64 caller, double insetX, double width, double labelHeight);
    struct DateSideLayout
    {
        QRectF main;
        bool sideShown = false;
        bool mainCentred = false;
    };
    // mainText, sideText: widths of the two texts in their labels.
    static DateSideLayout dateSideLayout(double width, const QRectF &main, double mainText, double sideText);
};
