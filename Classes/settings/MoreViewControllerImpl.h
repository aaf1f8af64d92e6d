#pragma once

#include "kit/KitHostView.h"
#include "kit/KitLabel.h"
#include "kit/KitScrollView.h"
#include "kit/KitViewController.h"
#include "kit/KitWindow.h"
#include "settings/AppsViewDelegate.h"
#include "settings/MoreViewController.h"
#include "controls/SCScroller.h"

#include <QPointer>

#include <memory>

class AppsViewController;
class KitButton;
class ToolBox;

// The about page: large buttons for help, feedback and a recommendation to a
// friend, the version text, and the maker's other products below. The page
// scrolls with the program's own scroll bar. The like and review buttons of
// other editions lead to places this desktop does not have and are left out.
class MoreViewControllerImpl : public KitViewController, public MoreViewController, public AppsViewDelegate
{
    Q_OBJECT
public:
    static constexpr double scrollerWidth = 15;
    static constexpr double buttonsHeight = 135;

    explicit MoreViewControllerImpl(QObject *parent = nullptr);
    ~MoreViewControllerImpl() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    void setKitView(KitHostView *kitView) { m_kitView = kitView; }
    void setUiWindow(KitWindow *uiWindow) { m_uiWindow = uiWindow; }

    // The window changed its size: lay the page out again (no rebuild).
    void windowDidResize();
    // AppsViewDelegate
    void handleFooterView() override;
    void scrollToY(double y) override;
    // MoreViewController
    void changeThemeMore(bool withoutRebuild) override;

    void refreshView() { handleFooterView(); }
    // The version text: copyright, product name, version line.
    void labelVersionText();
    // "Version 5.2.0", or the version before the word for Japanese, Korean and
    // Chinese.
    static QString versionLine(const QString &word, const QString &version, const QString &language);
    void updateScroller();
    void buttonTellPressed();
    // The recommendation mail as a mailto link, every part encoded.
    QUrl recommendationLink() const;

    KitScrollView *scrollView() const { return m_scrollView; }
    SCScroller *scrollerVertical() const { return m_scrollerVertical; }
    KitLabel *labelVersion() const { return m_labelVersion; }
    AppsViewController *appsViewController() const { return m_appsViewController.get(); }
    // The page's buttons, in order: help, feedback, recommend.
    QList<KitButton *> buttons() const;

protected:
    void viewDidLoad() override;

private:
    void scrollerVerticalChanged(SCScroller *scroller);
    KitButton *makeButton(const QRectF &frame, const QString &title, double smallestSize, const QString &caption,
                          KitView *content);
    bool darkMode() const;

    ToolBox *m_toolBox = nullptr;
    QPointer<KitHostView> m_kitView;
    QPointer<KitWindow> m_uiWindow;
    QPointer<KitScrollView> m_scrollView;
    QPointer<SCScroller> m_scrollerVertical;
    QPointer<KitLabel> m_labelVersion;
    QList<QPointer<KitButton>> m_buttons;
    std::unique_ptr<AppsViewController> m_appsViewController;
};
