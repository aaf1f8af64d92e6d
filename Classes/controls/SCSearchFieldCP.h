#pragma once

#include "ui/SearchField.h"

class SCSearchFieldDelegate;

// The search field of the main toolbar. Up and Down (with any modifiers but
// exactly Ctrl or Ctrl+Shift) and Escape go to the delegate and never reach
// the field's own handling, so the list can follow them while the text keeps
// the focus. The editing shortcuts (EditingShortcuts) go to the window's
// focus widget, undo and redo included.
//
// The options menu and the end of an edit come from SearchField; what they
// do is the toolbar's business, not this class's.
class SCSearchFieldCP : public SearchField
{
    Q_OBJECT
public:
    explicit SCSearchFieldCP(QWidget *parent = nullptr);

    // Not owned; none by default (the keys then take their usual course).
    SCSearchFieldDelegate *delegate() const { return m_delegate; }
    void setDelegate(SCSearchFieldDelegate *delegate) { m_delegate = delegate; }

    // The same whether the field holds text or not.
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    // Whether the key is one the delegate takes; sends it when perform is set.
    bool handleDelegateKey(const QKeyEvent &key, bool perform);

    SCSearchFieldDelegate *m_delegate = nullptr;
};
