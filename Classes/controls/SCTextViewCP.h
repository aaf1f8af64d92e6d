#pragma once

#include <QTextEdit>

class SCTextDelegate;

// A text view that handles the editing shortcuts itself, as SCTextFieldCP
// does, and tells its delegate when it takes and gives up the keyboard focus.
class SCTextViewCP : public QTextEdit
{
    Q_OBJECT
public:
    explicit SCTextViewCP(QWidget *parent = nullptr);

    // Not owned; none by default.
    SCTextDelegate *delegate() const { return m_delegate; }
    void setDelegate(SCTextDelegate *delegate) { m_delegate = delegate; }

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    SCTextDelegate *m_delegate = nullptr;
};
