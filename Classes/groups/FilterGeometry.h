#pragma once

#include "contacts/ContainerObj.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

class FilterModel;

// The sizes of the selection-list window, without widgets: the height a
// mode opens with, the height that follows its contents, and where a mode
// opens the first time. Heights are heights of the whole window frame in
// points, as Qt reports it (decorations and toolbar included).
class FilterGeometry
{
public:
    // A frame height to apply and the height limits to set with it. Qt keeps
    // a window within its limits also when the program sets its frame, so
    // the limits are widened to hold the height the rules chose.
    struct Frame
    {
        double height = 0;
        // False: the window keeps the height it has; only the limits change.
        bool applyHeight = true;
        double minHeight = 0;
        double maxHeight = 0;
        // Top inset of the list, where the rule sets one.
        std::optional<double> topInset;
    };

    // Sources and rows of the containers model as modes 2, 3 and 4 count them
    // when they open.
    struct Count
    {
        qint64 sources = 0;
        qint64 rows = 0;
    };
    static Count countSourcesAndRows(qint64 mode, const QList<ContainerObj> &containers,
                                     const QString &hiddenSources);
    // The proposed content height of modes 2, 3 and 4 at opening.
    static double filterHeightNum(qint64 mode, const Count &count, double rowHeight, bool usageSmall,
                                  double usageHeightBig);
    // The opening height of modes 2, 3 and 4 from the proposal. `chrome` is
    // the frame height minus the content height; `manualHeight` the height
    // the user last gave the window by hand (0 for none).
    static Frame setWindowHeightProposed(double proposed, double chrome, double currentHeight, double currentY,
                                         double heightOfDock, double manualHeight);
    // Opening heights of modes 6, 5 and 9/10/12/13.
    static Frame mailingStateOpening(double rowHeight, bool nfPersonExisting);
    static Frame mailingLabelsOpening(double rowHeight, qint64 labelCount, double screenHeight);
    static Frame fieldsOpening(double rowHeight, qint64 keyCount, double screenHeight, bool veryFirstCall,
                               double currentHeight);

    // The height that follows the dialog's contents (after editing or a zoom).
    static Frame popoverContentSize(const FilterModel &model, double rowHeight, bool usageSmall,
                                    double usageHeightBig, double screenHeight,
                                    const QList<ContainerObj> &containers, const QString &hiddenSources);

    // The offset from the main window a mode opens at without a stored place.
    static QPointF defaultOffset(qint64 mode);

    // Limits that hold the frame's height (the one applied, or the one the
    // window keeps): minimum at most, maximum at least that height, so the
    // maximum is never below the minimum.
    static Frame withLimitsHolding(Frame frame);
};
