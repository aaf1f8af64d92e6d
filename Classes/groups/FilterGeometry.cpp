/*
 * Computes window heights and limits for the modes of the selection list as plain arithmetic,
 * keeping no state between calls. For modes 2, 3 and 4 the result of countSourcesAndRows goes into
 * filterHeightNum, and that proposal into setWindowHeightProposed; the other opening methods do it
 * in one step. popoverContentSize derives the height from the model's present contents instead.
 * Each returned frame passes withLimitsHolding last, because the rules can give a maximum below
 * the height.
 */
#include "groups/FilterGeometry.h"

#include "contacts/ContainersModel.h"
#include "groups/FilterMode.h"
#include "groups/FilterModel.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen limit is applied last and wins over the minimum of 120: a screen of 800 allows at
// most 660, and one below 260 gives less than 120.
double clampToScreen(double height, double screenHeight)
{
    return std::min(std::max(height, 120.0), screenHeight - 140);
}

} // namespace

// A height of 500 with limits 200 and 467 comes back with limits 200 and 500; the height itself is
// not changed.
FilterGeometry::Frame FilterGeometry::withLimitsHolding(Frame frame)
{
    frame.minHeight = std::min(frame.minHeight, frame.height);
    frame.maxHeight = std::max(frame.maxHeight, frame.height);
    return frame;
}

// The extra row counted in modes 2 and 3 is the no-group row, so a visible source with 3 groups
// counts 4 rows and an empty one still counts 1. Own containers have no such row and count only
// when they hold groups. Mode 4 lists groups alone, so empty sources drop out there.
FilterGeometry::Count FilterGeometry::countSourcesAndRows(qint64 mode, const QList<ContainerObj> &containers,
                                                          const QString &hiddenSources)
{
    Count count;
    for (const ContainerObj &container : containers) {
        const qint64 groups = container.arrayGroups().size();
        if (mode == FilterModeAssign) {
            if (!ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources) && groups > 0) {
                ++count.sources;
                count.rows += groups;
            }
        } else if (container.isVdContainer()) {
            if (groups > 0) {
                ++count.sources;
                count.rows += groups;
            }
        } else if (!ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources)) {
            ++count.sources;
            count.rows += groups + 1;
        }
    }
    return count;
}

// Ten rows of 30 points in two sources give 308 plus 68 for the section headings, so 376, and mode
// 3 raises that to 406.
double FilterGeometry::filterHeightNum(qint64 mode, const Count &count, double rowHeight, bool usageSmall,
                                       double usageHeightBig)
{
    if (count.rows <= 0 && count.sources < 2)
        return 100;
    double proposed = std::trunc(double(count.rows) * rowHeight + 8);
    if (count.sources >= 2)
        proposed += 34 * double(count.sources);
    if (mode == FilterModeMailingGroups || mode == FilterModeAssign)
        proposed += 30;
    else if (mode == FilterModeGroups)
        proposed += usageSmall ? 11 : usageHeightBig;
    return proposed;
}

FilterGeometry::Frame FilterGeometry::setWindowHeightProposed(double proposed, double chrome, double currentHeight,
                                                              double currentY, double heightOfDock,
                                                              double manualHeight)
{
    chrome = std::trunc(chrome);
    // From 61 points on, the measured difference is replaced by 56, not cut to 61.
    if (chrome >= 61)
        chrome = 56;
    Frame frame;
    double h = proposed + chrome;
    frame.minHeight = 200;
    // Taken before the height is cut for the dock or the manual height, so a shortened window can
    // still be enlarged by hand.
    frame.maxHeight = h - 33;
    // The window grows downwards from its top edge; it stays above the dock.
    const double overflow = std::max(0.0, heightOfDock + h - currentHeight - currentY);
    // With a dock of 70, a wanted height of 600 and a window of 400 at y 100, the overflow is 170
    // and 430 remain: the top edge at 500 minus the dock.
    h -= std::trunc(overflow);
    // The user's height can only make the window lower, and values up to 200 are ignored.
    if (manualHeight > 200)
        h = std::min(h, manualHeight);
    frame.height = h;
    return withLimitsHolding(frame);
}

// With rows of 30 points and six states the height is 386. The maximum of 353 is then raised to
// 386, equal to the minimum, so the height is fixed.
FilterGeometry::Frame FilterGeometry::mailingStateOpening(double rowHeight, bool nfPersonExisting)
{
    Frame frame;
    frame.height = rowHeight * (nfPersonExisting ? 7 : 6) + 206;
    frame.minHeight = frame.height;
    frame.maxHeight = frame.height - 33;
    return withLimitsHolding(frame);
}

// Four labels of 30 points give 120 + 10 + 29 + 20 = 179. The minimum of 201 is lowered to that,
// and the maximum is 179 too.
FilterGeometry::Frame FilterGeometry::mailingLabelsOpening(double rowHeight, qint64 labelCount, double screenHeight)
{
    double h = rowHeight * double(labelCount) + 10;
    if (labelCount == 1)
        h += 15;
    else if (labelCount > 1)
        h += 29;
    h += 20;
    const double m = std::max(120.0, h);
    const double s = screenHeight - 140;
    Frame frame;
    frame.height = std::min(s, m);
    frame.minHeight = std::min(frame.height, 200.0) + 22;
    frame.maxHeight = s < m ? s : h;
    return withLimitsHolding(frame);
}

// Twenty keys of 30 points want 677, but a screen of 800 allows 660. The first call opens at 660;
// a later call with a window of 500 keeps 500 and only sets the limits 222 and 627.
FilterGeometry::Frame FilterGeometry::fieldsOpening(double rowHeight, qint64 keyCount, double screenHeight,
                                                    bool veryFirstCall, double currentHeight)
{
    double h = rowHeight * double(keyCount) + 48;
    if (keyCount == 1)
        h += 15;
    else if (keyCount > 1)
        h += 29;
    const double m = std::max(120.0, h);
    const double s = screenHeight - 140;
    const double newHeight = std::min(s, m);
    Frame frame;
    frame.maxHeight = (s < m ? s : h) - 33;
    // After the first call the height is touched only when the window is higher than the new
    // maximum.
    frame.applyHeight = veryFirstCall || currentHeight > frame.maxHeight;
    frame.height = frame.applyHeight ? newHeight : currentHeight;
    frame.minHeight = std::min(newHeight, 200.0) + 22;
    return withLimitsHolding(frame);
}

FilterGeometry::Frame FilterGeometry::popoverContentSize(const FilterModel &model, double rowHeight,
                                                         bool usageSmall, double usageHeightBig,
                                                         double screenHeight, const QList<ContainerObj> &containers,
                                                         const QString &hiddenSources)
{
    const qint64 mode = model.parmFilter;
    Frame frame;
    if (mode == FilterModeMailingState) {
        frame.height = rowHeight * (model.parmNfPersonExisting ? 7 : 6) + 171;
        frame.minHeight = std::min(frame.height, 200.0);
        frame.maxHeight = frame.height - 33;
        return withLimitsHolding(frame);
    }
    const bool groupLists = mode == FilterModeGroups || mode == FilterModeMailingGroups;
    qint64 s = 0;
    qint64 n = 0;
    qint64 f = 0;
    if (groupLists) {
        for (const FilterSourceObj &source : model.arraySourceObjects) {
            if (model.isEditing) {
                // While names are edited only sources that accept groups are shown, even empty
                // ones, and only their editable rows take up height.
                if (source.ssGrouping()) {
                    ++s;
                    n += source.editableRows().size();
                }
            } else if (!source.arrayGroups().isEmpty()) {
                ++s;
                n += source.arrayGroups().size();
            }
        }
    } else {
        n = model.arrayCustom1.size();
        f = model.arrayFix.size();
    }
    // An empty list still takes the height of one row.
    const qint64 rows = f + n == 0 ? 1 : f + n;
    double h = rowHeight * double(rows) + 10;
    if (groupLists && s >= 2)
        h += 34 * double(s);
    if (FilterModes::isOrdered(mode))
        h += rows == 1 ? 15 : 20;
    else if (mode == FilterModeGroups && model.isEditing)
        h += 85;

    if (mode == FilterModeGroups) {
        if (s > 1)
            frame.topInset = model.isEditing ? -7 : -10;
        else if (!model.isEditing)
            frame.topInset = model.numberOfNotEmptySourceObjects() > 1 ? -10 : -5;
    } else if (!model.isEditing) {
        frame.topInset = 0;
    }

    double height = h;
    if (groupLists && !model.isEditing) {
        height = n == 0 ? h + 15 + 33 : h + (usageSmall ? 11 : usageHeightBig) + 22 + 33;
        height = clampToScreen(height, screenHeight);
    } else if (mode == FilterModeAssign) {
        qint64 groups = 0;
        qint64 sources = 0;
        for (const ContainerObj &container : containers) {
            if (container.arrayGroups().isEmpty()
                || ContainersModel::isHiddenSourceIn(container.containerId(), hiddenSources))
                continue;
            groups += container.arrayGroups().size();
            ++sources;
        }
        // Mode 4 replaces the height computed from the model by one counted from the containers,
        // skipping hidden and empty sources.
        height = rowHeight * double(groups) + 37;
        if (sources > 1)
            height += 41 * double(sources);
        height = clampToScreen(height, screenHeight);
    }
    frame.height = height;
    // A long list of groups keeps the height the user gave it.
    frame.applyHeight = !(mode == FilterModeGroups && n > 10);
    frame.minHeight = std::min(height, 200.0) + 22;
    frame.maxHeight = height + 22;
    return withLimitsHolding(frame);
}

// The mode's shift is added to the base offset, so mode 9 opens at 480, 85 and mode 3 at 470, 85.
QPointF FilterGeometry::defaultOffset(qint64 mode)
{
    QPointF offset(60, 85);
    if (mode == FilterModeExportFields || mode == FilterModeExportAddresses)
        offset.rx() += 420;
    else if (mode == FilterModeMailingGroups)
        offset.rx() += 410;
    return offset;
}
