#pragma once

#include "kit/KitScrollView.h"
#include "kit/KitViewController.h"
#include "settings/AppsObj.h"

#include <QList>
#include <QPointer>
#include <QString>

class AppsViewDelegate;
class KitButton;
class ToolBox;

// The maker's other products at the foot of the about page: one section
// whose header opens and closes it, and, while open, one row per product with
// its icon, name, description and a column that tells whether a desktop
// edition exists and is free. Pressing a row opens the product's page on the
// maker's web host and sends one usage report. The mobile column shows what
// exists but offers nothing to press: there are no mobile store pages here.
class AppsViewController : public KitViewController
{
    Q_OBJECT
public:
    static constexpr double sectionWidth = 600;
    static constexpr double listWidth = 1000;
    static constexpr double headerHeight = 42;
    static constexpr double rowHeight = 67;
    static constexpr qint64 headerTag = 99;
    static inline const QString showAppsDemoKey = QStringLiteral("showAppsDemo");

    explicit AppsViewController(QObject *parent = nullptr);
    ~AppsViewController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    void setParmDelegate(AppsViewDelegate *delegate) { m_parmDelegate = delegate; }
    void setScrollView(KitScrollView *scrollView);
    // The entries; normally read from the program's table when the view loads.
    void setArrayAppsDemo(const QList<AppsObj> &entries)
    {
        m_arrayAppsDemo = entries;
        m_entriesGiven = true;
    }
    const QList<AppsObj> &arrayAppsDemo() const { return m_arrayAppsDemo; }

    static bool isOpen();
    // The list's height: 41 closed, 41 + 67 per entry open.
    static double listHeight(qsizetype entries, bool open);
    // Layout of a row's texts by the height its description needs: name y,
    // description y and height, and whether the description is drawn a
    // point smaller.
    struct TextLayout
    {
        double nameY = 0;
        double descriptionY = 0;
        double descriptionHeight = 0;
        bool smaller = false;
    };
    static TextLayout textLayout(double descriptionHeight);
    // Where the page scrolls when the section opens.
    static double scrollTargetOnOpen(qsizetype entries, double visibleHeight, double sectionTop);

    void buildAppViews();
    void buttonAppPressed(KitButton *button);
    void buttonAppHighlight(KitButton *button);
    void buttonAppNormal(KitButton *button);
    void changeThemeApps(bool withoutRebuild);

    KitView *viewAppsDemo() const { return m_viewAppsDemo; }

Q_SIGNALS:
    // A product row was pressed: its page was handed to the desktop (when
    // there is one) and its usage report sent (when one could be).
    void productOpened(const QString &appShort, const QUrl &page, bool reportSent);

protected:
    void viewDidLoad() override;

private:
    void createAppTable(KitView *section);
    KitView *allocLarkwellCellView(KitView *section, bool showApps);
    KitView *allocAppCellView(KitView *section, double height, const AppsObj &entry, qsizetype row);
    void addSeparator(KitView *parent, double x, double y, double width, double height, bool vertical);
    KitButton *makeRowButton(const QRectF &frame, qint64 tag);
    void openEntry(const AppsObj &entry, bool mac);
    bool darkMode() const;

    ToolBox *m_toolBox = nullptr;
    AppsViewDelegate *m_parmDelegate = nullptr;
    QPointer<KitScrollView> m_scrollView;
    QPointer<KitView> m_viewAppsDemo;
    QList<AppsObj> m_arrayAppsDemo;
    bool m_entriesGiven = false;
};
