#pragma once

#include <QLineEdit>

class SCTextDelegate;

// A text field that tells its delegate when it takes the keyboard focus
// (didBecomeFirstResponder) and keeps two plain values for its owner: a
// focus flag that the owner may clear, and a vertical position.
class SCTextFieldResponder : public QLineEdit
{
    Q_OBJECT
public:
    explicit SCTextFieldResponder(QWidget *parent = nullptr);

    bool isFirstResponder() const { return m_isFirstResponder; }
    void setIsFirstResponder(bool flag) { m_isFirstResponder = flag; }
    qint64 lastPosY() const { return m_lastPosY; }
    void setLastPosY(qint64 y) { m_lastPosY = y; }

    // Not owned; none by default.
    SCTextDelegate *delegate() const { return m_delegate; }
    void setDelegate(SCTextDelegate *delegate) { m_delegate = delegate; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    SCTextDelegate *m_delegate = nullptr;
    bool m_isFirstResponder = false;
    qint64 m_lastPosY = 0;
};
