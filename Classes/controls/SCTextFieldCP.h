#pragma once

#include <QLineEdit>

class SCTextDelegate;

// A text field that handles the editing shortcuts itself (EditingShortcuts):
// Ctrl+X, C, V, A go to the window's focus widget; Ctrl+Z and Ctrl+Shift+Z
// to the delegate when it answers them, else to the field's own undo.
class SCTextFieldCP : public QLineEdit
{
    Q_OBJECT
public:
    explicit SCTextFieldCP(QWidget *parent = nullptr);

    // Not owned; none by default.
    SCTextDelegate *delegate() const { return m_delegate; }
    void setDelegate(SCTextDelegate *delegate) { m_delegate = delegate; }

protected:
    bool event(QEvent *event) override;

private:
    SCTextDelegate *m_delegate = nullptr;
};
