#pragma once

#include "controls/SSWindowController.h"
#include "controls/SSWindowDelegate.h"
#include "groups/FilterWindowController.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class FilterDelegate;
class FilterToolBarController;
class FilterViewControllerImpl;
class KitHostView;
class SSWindow;

// The one window of the selection-list dialog, reused for every opening:
// each opening names a mode, and the window gets a fresh view controller
// for it, its title, its toolbar, its size and its place beside the main
// window. Every mode on every screen layout keeps its own place and the
// height the user gave it by hand.
//
// The application delegate keeps one for the run. Main thread.
class FilterWindowControllerImpl : public QObject,
                                   public FilterWindowController,
                                   public SSWindowController,
                                   public SSWindowDelegate
{
    Q_OBJECT
public:
    explicit FilterWindowControllerImpl(QObject *parent = nullptr);
    ~FilterWindowControllerImpl() override;

    // FilterWindowController.
    void setToolBox(ToolBox *toolBox) override;
    void setParmFilter(qint64 parmFilter) override;
    QWidget *window() const override;
    void showWindow() override;
    void close() override;
    void callForGroups() override;
    void callForAssign() override;
    void callForFilter() override;
    void callForMailingGroups(const TableMailingObj &mailing) override;
    void callForMailingAoN(const TableMailingObj &mailing) override;
    void callForContactFields(const QVariantList &fields) override;
    void callForExportAddresses(const QVariantList &addresses) override;
    // The mailing openings by the stored mailing's run number and type.
    void callForMailingGroups(qint64 runNr, qint64 type);
    void callForMailingAoN(qint64 runNr, qint64 type);

    // SSWindowController.
    bool resetWindowPos() override;

    // SSWindowDelegate.
    void windowDidMove() override;
    void windowDidResize() override;
    void windowDidBecomeMain() override;

    // Toolbar and touch bar commands.
    void cancel();
    void edit();
    void save();
    void exportFieldsDefault();
    void selectAllItem(const QString &segment);

    // The touch bar as a model: the identifiers of its buttons now
    // ("filterTbCancel", "filterTbAll", "filterTbEdit", "filterTbDefault").
    QStringList touchBarItemIdentifiers() const;
    // The select-all segments the touch bar enables (segment 0, 1).
    bool touchBarSegmentEnabled(int segment) const { return m_touchBarSegments[segment == 0 ? 0 : 1]; }
    void refreshTouchBarFilter();

    qint64 parmFilter() const { return m_parmFilter; }
    double windowWidth() const { return m_windowWidth; }
    bool veryFirstCall() const { return m_veryFirstCall; }
    FilterViewControllerImpl *filterViewController() const { return m_filterViewController.get(); }
    FilterToolBarController *filterToolBarController() const { return m_filterToolBarController.get(); }
    KitHostView *kitView() const { return m_kitView; }
    // The delegate the next opening reports to; tests give their own.
    void setParmDelegate(std::shared_ptr<FilterDelegate> delegate) { m_delegateOverride = std::move(delegate); }

    // "filter-window-point-<screen> <mode>" and "filter-window-height-…".
    QString stringForPosKey() const;
    QString stringForHeightKey() const;

private:
    void ensureWindow();
    // The steps every opening shares; `prepare` sets the mode's parameters.
    void openMode(const std::function<void(FilterViewControllerImpl &)> &prepare);
    void windowSizeAndPos();
    void sizeForMode();
    void setWindowHeightProposed(double proposed);
    void handleTitle();
    double manualMaxHeightNum() const;
    bool isFieldsWindowOpen() const;

    ToolBox *m_toolBox = nullptr;
    std::unique_ptr<SSWindow> m_window;
    KitHostView *m_kitView = nullptr;
    std::unique_ptr<FilterToolBarController> m_filterToolBarController;
    std::unique_ptr<FilterViewControllerImpl> m_filterViewController;
    std::shared_ptr<FilterDelegate> m_delegate;
    std::shared_ptr<FilterDelegate> m_delegateOverride;
    qint64 m_parmFilter = 2;
    double m_windowWidth = 320;
    bool m_veryFirstCall = false;
    // The last resize the program made itself; the user's resizes come later.
    QElapsedTimer m_ignoreResizeOnce;
    // An opening with a wrong argument shows nothing.
    bool m_openingValid = false;
    bool m_touchBarSegments[2] = {true, true};
};
