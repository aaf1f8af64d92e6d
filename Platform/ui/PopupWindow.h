#pragma once

#include <QPoint>
#include <QWidget>

// A window that floats above another window without ever becoming active
// or taking the keyboard: the field it serves keeps the focus while the
// user types. Frameless; placed by its top left corner in global (screen)
// coordinates; stays above the window it was made for and is deleted with
// it. Whoever shows it places it again when that window moves.
//
// Made hidden; show() shows it without activating it.
class PopupWindow : public QWidget
{
    Q_OBJECT
public:
    // `over`: the window the popup belongs to (any widget of it); none for a
    // popup of its own.
    explicit PopupWindow(QWidget *over = nullptr);

    // The window the popup floats above.
    QWidget *overWindow() const { return parentWidget(); }

    // Top left corner in global coordinates, and the size, at once.
    void setGlobalFrame(const QPoint &topLeft, const QSize &size);
    QRect globalFrame() const;

    // Whether the flags keep the popup from taking activation and focus; a
    // check for callers that build their own windows on it.
    static bool neverActivates(const QWidget *window);
    static Qt::WindowFlags windowFlagsOfPopup();

protected:
    void showEvent(QShowEvent *event) override;
};
