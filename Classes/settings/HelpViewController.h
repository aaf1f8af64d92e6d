#pragma once

#include "kit/KitHostView.h"
#include "kit/KitViewController.h"
#include "kit/KitWindow.h"
#include "controls/IndexPath.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListView.h"
#include "controls/ListViewDelegate.h"
#include "settings/HelpObj.h"
#include "controls/SCScroller.h"

#include <QPointer>

class ToolBox;

// The two columns of the help window: the topics under their section
// headings on the left, the parts of the selected topic on the right (a
// heading with its text, or a picture). A part with a link opens it in the
// browser. Both columns hide their own scroll indicators and show the
// program's scroll bars beside them.
class HelpViewController : public KitViewController, public ListViewDataSource, public ListViewDelegate
{
    Q_OBJECT
public:
    static constexpr double leftColumnWidth = 290;
    static constexpr double scrollerWidth = 15;

    explicit HelpViewController(QObject *parent = nullptr);
    ~HelpViewController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    void setKitView(KitHostView *kitView) { m_kitView = kitView; }
    void setUiWindow(KitWindow *uiWindow) { m_uiWindow = uiWindow; }

    // The window changed its size: lay out again and re-wrap the right column.
    void windowDidResize();
    void changeThemeHelp();
    void fillArrays();
    void arrangeHelp();
    void updateScrollerLeft();
    void updateScrollerRight();

    const QList<HelpObj> &arrayHelp() const { return m_arrayHelp; }
    IndexPath didSelectIndexPath() const { return m_didSelectIndexPath; }
    ListView *tableViewLeft() const { return m_tableViewLeft; }
    ListView *tableViewRight() const { return m_tableViewRight; }
    SCScroller *scrollerVerticalLeft() const { return m_scrollerVerticalLeft; }
    SCScroller *scrollerVerticalRight() const { return m_scrollerVerticalRight; }
    // The topic shown on the right.
    const HelpObj *selectedTopic() const;

    // Heights, as the columns ask for them.
    double leftHeadingHeight(const QString &title) const;
    double rightHeadingHeight(const HelpObj &part) const;
    double leftRowHeight(const QString &title) const;
    double rightRowHeight(const HelpObj &part) const;

    // ListViewDataSource
    qint64 numberOfSectionsInTableView(ListView *tableView) override;
    qint64 tableViewNumberOfRowsInSection(ListView *tableView, qint64 section) override;
    ListCell *tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    QString tableViewTitleForHeaderInSection(ListView *tableView, qint64 section) override;

    // ListViewDelegate
    double tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;
    double tableViewHeightForHeaderInSection(ListView *tableView, qint64 section) override;
    double tableViewHeightForFooterInSection(ListView *tableView, qint64 section) override;
    KitView *tableViewViewForHeaderInSection(ListView *tableView, qint64 section) override;
    void tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath) override;

Q_SIGNALS:
    // A part's link was handed to the desktop.
    void linkOpened(const QString &link);

protected:
    void viewDidLoad() override;

private:
    const HelpObj *part(qint64 section) const;
    double rightColumnWidth() const;
    static double textHeight(const QString &text, double size, double width);
    void scrollerChanged(SCScroller *scroller, ListView *tableView);
    static void follow(SCScroller *scroller, ListView *tableView);
    bool darkMode() const;
    KitColor cellBackground() const;

    ToolBox *m_toolBox = nullptr;
    QPointer<KitHostView> m_kitView;
    QPointer<KitWindow> m_uiWindow;
    QPointer<ListView> m_tableViewLeft;
    QPointer<ListView> m_tableViewRight;
    QPointer<KitView> m_separatorLine;
    QPointer<SCScroller> m_scrollerVerticalLeft;
    QPointer<SCScroller> m_scrollerVerticalRight;
    QList<HelpObj> m_arrayHelp;
    IndexPath m_didSelectIndexPath = IndexPath::indexPathForRow(0, 0);
};
