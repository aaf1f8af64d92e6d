#pragma once

#include <QPushButton>
#include <QRectF>

#include <functional>

// The button of toolbars and touch-bar strips. It keeps its action, so a
// window can make a copy of a button for its touch-bar strip, and can be
// locked against frame changes (preventSetFrame) once its window placed it.
class SCButtonTB : public QPushButton
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit SCButtonTB(QWidget *parent = nullptr);
    // A plain button with the title that runs the action when pressed.
    static SCButtonTB *buttonWithTitle(const QString &title, Action action, QWidget *parent = nullptr);

    const Action &action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

    bool preventSetFrame() const { return m_preventSetFrame; }
    void setPreventSetFrame(bool prevent) { m_preventSetFrame = prevent; }
    QRectF frame() const { return QRectF(geometry()); }
    // Ignored while preventSetFrame is set.
    void setFrame(const QRectF &frame);
    void sizeToFit();

private:
    Action m_action;
    bool m_preventSetFrame = false;
};
