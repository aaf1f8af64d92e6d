/*
 * Works out the frames, line counts and sizes of the standard cell layouts from plain numbers,
 * keeping no state between calls. A caller first takes a ListMetrics snapshot from the list and
 * reduces it to a usable width, which the simple, double, switch, filter and date functions then
 * share. Results feed one another, so order matters: the double row's columns come before its
 * frames, arrow and line, and the filter row's width and plain frames come before its counter.
 */
#include "controls/CellGeometry.h"

#include "controls/ListView.h"

#include <cmath>

CellGeometry::ListMetrics CellGeometry::metricsOf(const ListView *list)
{
    // A null list gives all zeros, so usableWidth can turn negative: with a margin of 15 and no
    // insets it is -30, or -33 when ipad is set.
    ListMetrics m;
    if (!list)
        return m;
    m.frameWidth = list->frame().width();
    m.contentInsetRight = list->contentInset().right;
    m.cellInset = list->cellInset();
    m.rowHeight = list->rowHeight();
    m.editing = list->isEditing();
    return m;
}

double CellGeometry::usableWidth(const ListMetrics &list, double defPosX, bool ipad)
{
    // A 320 point list with margin 15 and no cell insets leaves 290; with ipad set it leaves 287
    // plus the right content inset.
    double width = list.frameWidth - 2 * defPosX;
    if (ipad)
        width = width - 3 + list.contentInsetRight;
    return width - list.cellInset.left - list.cellInset.right;
}

double CellGeometry::narrowListX(double frameWidth, double defPosX)
{
    return frameWidth == 320 ? 8 : defPosX;
}

QRectF CellGeometry::simpleLabelFrame(qint64 mode, bool accessoryOne, const ListMetrics &list, double usable,
                                      double defPosX)
{
    double x = defPosX;
    double w = usable;
    const double h = list.rowHeight - 1;
    if (mode == 2 || mode == 3 || mode == 12 || mode == 13) {
        x = narrowListX(list.frameWidth, defPosX);
        // The narrow margin counts here as well as in x: on a 320 point list with 290 usable, the
        // label starts at 8 and is 257 wide, or 247 with the accessory.
        w -= 25 + x;
        if (accessoryOne)
            w -= 10;
    } else if (mode == 4) {
        x = narrowListX(list.frameWidth, defPosX);
        w -= x + 35;
    } else if (accessoryOne) {
        w -= 13;
    }
    return QRectF(x, 0, w, h);
}

bool CellGeometry::doubleArrowRoom(bool editing, qint64 editingAccessoryType, qint64 accessoryType, qint64 mode)
{
    // While editing, only the editing accessory decides; mode 4 gets arrow room just outside
    // editing.
    if (editing)
        return editingAccessoryType == 1;
    return accessoryType == 1 || mode == 4;
}

CellGeometry::DoubleColumns CellGeometry::doubleColumns(qint64 mode, bool arrowRoom, double usable,
                                                        double frameWidth, double defPosX)
{
    DoubleColumns c;
    switch (mode) {
    case 2:
    case 3:
    case 12:
    case 13:
    case 22:
    case 23:
        c.x = narrowListX(frameWidth, defPosX);
        c.width = usable - c.x;
        break;
    case 4:
        c.x = narrowListX(frameWidth, defPosX);
        c.width = usable - (c.x + 35);
        break;
    default:
        c.x = defPosX;
        c.width = usable;
        break;
    }
    // Single precision, as the column split has always been computed.
    c.titleWidth = std::floor(float(c.width) / 100.0f * 30.0f);
    // A column width of 300 gives a title of 90 and a text of 210, or 197 when the arrow takes its
    // 13 points.
    c.textWidth = c.width - c.titleWidth - (arrowRoom ? 13 : 0);
    return c;
}

double CellGeometry::doubleCapTextHeight(qint64 mode, double textHeight)
{
    if (!doubleMeasuresText(mode))
        return 0;
    // Modes 20 to 29 cap the height at 100; modes 10 to 19 let the row grow with its text.
    if (mode >= 20)
        return std::min(textHeight, 100.0);
    return textHeight;
}

CellGeometry::DoubleFrames CellGeometry::doubleFrames(qint64 mode, const DoubleColumns &c, double textHeight,
                                                      double cellHeight)
{
    DoubleFrames f;
    const double h = cellHeight - 1;
    // Text that just fits keeps the two-line layout: in a 44 point cell a text height of 43 stays,
    // while 44 makes both columns tall.
    if (doubleMeasuresText(mode) && textHeight > h) {
        f.tall = true;
        f.textLines = 0;
        f.title = QRectF(c.x, 1, c.titleWidth - 1, textHeight);
        // QRectF::right() is x plus width, so the added 1 gives back the point taken off the
        // title, and the text starts exactly at x + titleWidth.
        f.text = QRectF(f.title.right() + 1, 1, c.textWidth, textHeight);
        return f;
    }
    f.textLines = 2;
    f.title = QRectF(c.x, 0, c.titleWidth - 1, h);
    // Mode 4 moves the text 21 points right without narrowing it; doubleColumns has already held
    // back 35 points on that side.
    f.text = QRectF(f.title.right() + 1 + (mode == 4 ? 21 : 0), 0, c.textWidth, h);
    return f;
}

QRectF CellGeometry::doubleArrowFrame(const DoubleColumns &c)
{
    return QRectF(c.x + c.titleWidth - 2, 15, 9, 13);
}

QRectF CellGeometry::doubleLineFrame(const DoubleColumns &c, double cellHeight)
{
    return QRectF(std::floor(c.x + c.titleWidth) + 12, 0, 0.5, cellHeight - 1);
}

QSizeF CellGeometry::switchSize(qint64 sizeValueList)
{
    switch (sizeValueList) {
    case 1:
        return QSizeF(38, 22);
    case 2:
        return QSizeF(45, 26);
    case 3:
        return QSizeF(52, 30);
    default:
        return QSizeF(55, 32);
    }
}

CellGeometry::SwitchFrames CellGeometry::switchFrames(double cellHeight, qint64 sizeValueList, double usable,
                                                      double defPosX)
{
    SwitchFrames f;
    const double h = cellHeight - 1;
    f.label = QRectF(defPosX, 0, usable - 53, h);
    // Cell height 40 leaves 39 and one line; 41 leaves 40 and two.
    f.labelLines = h < 40 ? 1 : 2;
    const QSizeF s = switchSize(sizeValueList);
    const double y = std::ceil(float(h - s.height()) / 2.0f);
    // The switch ends 5 points past the usable area. With 290 usable, margin 15 and size 4 in a 44
    // point cell, it sits at x 255, y 6 (11 / 2 rounded up) and ends at 310.
    f.switchFrame = QRectF(usable + defPosX - s.width() + 5, y, s.width(), s.height());
    return f;
}

double CellGeometry::filterWidth(double usable, bool editing, bool selectable, double defPosX)
{
    // Editing wins over selectable, so the two reductions never add up.
    if (editing)
        return usable - (defPosX + 25);
    return selectable ? usable - 10 : usable;
}

QRectF CellGeometry::filterBadgeFrame(double rowHeight)
{
    return QRectF(0, std::ceil(rowHeight / 2) - 9, 30, 18);
}

QRectF CellGeometry::filterIconFrame(double width, double defPosX)
{
    return QRectF(defPosX + width - 26, 9, 20, 14);
}

QRectF CellGeometry::filterTextFrame(double width, double rowHeight, double defPosX)
{
    return QRectF(defPosX, 0, width - 3, rowHeight);
}

CellGeometry::FilterCounter CellGeometry::filterCounter(qint64 counter, double counterTextWidth,
                                                        const QRectF &badge, const QRectF &text, double width)
{
    FilterCounter r;
    // Zero and negative counters hide the badge, and the text then gives up a fixed 14 points
    // instead.
    if (counter < 1) {
        r.badgeHidden = true;
        r.badge = badge;
        r.textWidth = text.width() - 14;
        return r;
    }
    r.badgeHidden = false;
    // The right edge stays at width - 11 and the badge grows leftwards. With width 290 and a
    // counter text of 8, it starts at 260 and is 19 wide; a text starting at 15 gets 245 and stops
    // where the badge begins.
    r.badge = QRectF(width - counterTextWidth - 22, badge.y(), counterTextWidth + 11, badge.height());
    r.textWidth = r.badge.x() - text.x();
    return r;
}

CellGeometry::DateMetrics CellGeometry::dateMetrics(qint64 sizeList)
{
    // Height 1 with no font or strip is the answer for sizes of zero or less; sizes above 4 share
    // the last row of the table.
    if (sizeList <= 0)
        return {0, 1, 0};
    switch (sizeList) {
    case 1:
        return {12, 18, 19};
    case 2:
        return {12, 19, 19};
    case 3:
        return {13, 20, 20};
    case 4:
        return {14, 21, 21};
    default:
        return {15, 22, 22};
    }
}

double CellGeometry::dateInsetX(qint64 sizeList, bool showPhoto, qint64 caller)
{
    // The size table applies only with a photo or for caller 1; sizes outside 1 to 9 also fall
    // back to 10.
    if (!showPhoto && caller != 1)
        return 10;
    switch (sizeList) {
    case 1:
        return 35;
    case 2:
        return 39;
    case 3:
        return 44;
    case 4:
        return 47;
    case 5:
        return 52;
    case 6:
        return 57;
    case 7:
        return 62;
    case 8:
        return 65;
    case 9:
        return 70;
    default:
        return 10;
    }
}

double CellGeometry::dateWidth(double usable, double defPosX, bool hasSubText, bool ipad, qint64 caller)
{
    // Adds both margins back, because the date row starts at the cell's edge: 290 usable with
    // margin 15 becomes 320.
    double width = usable + 2 * defPosX;
    if (hasSubText) {
        if (!ipad)
            width -= 10;
        if (caller == 2)
            width -= 20;
    }
    return width;
}

QRectF CellGeometry::dateMainFrame(qint64 caller, double insetX, double width, double labelHeight)
{
    if (caller == 2 || caller == 3)
        return QRectF(0, 0, width, labelHeight);
    return QRectF(insetX, 0, width - insetX, labelHeight);
}

CellGeometry::DateSideLayout CellGeometry::dateSideLayout(double width, const QRectF &main, double m, double s)
{
    DateSideLayout r;
    r.main = QRectF(0, main.y(), width, main.height());
    if (width > m + s + 10) {
        r.sideShown = true;
        // Tests whether a main text centred in the full width would come within 10 points of the
        // side text. At width 320 with texts of 200 and 80, 60 + 200 + 10 passes 240, so main
        // moves to x 30 and ends 10 points before the side text. The outer test keeps that x above
        // zero.
        if (std::max(5.0, std::floor((width - m) / 2)) + m + 10 >= width - s) {
            r.mainCentred = true;
            r.main = QRectF(width - m - s - 10, main.y(), m, main.height());
        }
    }
    return r;
}
