#pragma once

#include <QtGlobal>

class KitView;

// What an alert tells its delegate. Every operation is optional: a delegate
// overrides those it wants and says which through answers(), so the alert
// can leave the others out.
class KitAlertDelegate
{
public:
    enum Operation {
        ClickedButtonAtIndex = 1,
        Cancel = 2,
        WillPresent = 4,
        DidPresent = 8,
        WillDismissWithButtonIndex = 16,
        DidDismissWithButtonIndex = 32,
    };

    virtual ~KitAlertDelegate() = default;

    // A mask of the operations this delegate answers.
    virtual int answers() const = 0;

    virtual void alertViewClickedButtonAtIndex(KitView *alertView, qint64 buttonIndex) {}
    virtual void alertViewCancel(KitView *alertView) {}
    virtual void willPresentAlertView(KitView *alertView) {}
    virtual void didPresentAlertView(KitView *alertView) {}
    virtual void alertViewWillDismissWithButtonIndex(KitView *alertView, qint64 buttonIndex) {}
    virtual void alertViewDidDismissWithButtonIndex(KitView *alertView, qint64 buttonIndex) {}
};
