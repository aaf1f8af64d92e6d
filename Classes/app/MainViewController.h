#pragma once

#include "kit/KitView.h"
#include "kit/KitViewController.h"

class ToolBox;

// The root view controller of the list panel's toolkit window. For now it
// only holds the pane: it takes the main window's content size and follows
// resizes, the appearance and the application's passage between foreground
// and background; the contact list comes into its view later.
class MainViewController : public KitViewController
{
    Q_OBJECT
public:
    explicit MainViewController(QObject *parent = nullptr);

    ToolBox *toolBox() const { return m_toolBox; }
    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }

    // After every size change of the main window, once the shared object
    // holds the new size.
    void windowDidResize();
    void changeThemeMain();
    void appWillEnterForeground();
    void appDidEnterBackground();
    void appWillTerminate() {}

protected:
    void viewDidLoad() override;

private:
    ToolBox *m_toolBox = nullptr;
    // Whether this controller holds an observer reference from going to the
    // background; only that one is given back on return.
    bool m_holdsBackgroundObserver = false;
};
