#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QMainWindow;
class QWidget;
class SCScroller;
class SCTextViewCP;
class ToolBox;

// What the message composer and the notes editor share: a window around one
// plain text view with its own scroller, which stands at one place and size
// for both. The place is taken once the window was placed and while it is
// shown, so the placing itself stores nothing.
class TextWindowController : public QObject
{
    Q_OBJECT
public:
    static inline const QString pointKey = QStringLiteral("message-window-point");
    static inline const QString sizeKey = QStringLiteral("message-window-size");

    ~TextWindowController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    QMainWindow *window();

    void showWindow();
    void windowSizeAndPos();
    // Places the window again at its stored offset from the main window.
    void resetWindowPos();
    // Escape.
    virtual void cancel() = 0;

protected:
    explicit TextWindowController(QObject *parent);

    virtual void loadWindow() = 0;
    // Lays the text view and its scroller out in the window's content.
    virtual void arrangeText() = 0;
    // Whether the text view is what the user edits in (and focuses).
    virtual bool textShown() const { return true; }
    virtual QWidget *editWidget() const;

    // The plain text view in the content, with the scroller that stands for
    // its own scroll bar.
    void makeTextView(QWidget *content);
    void updateScrollerRight();
    void scrollerVerticalRightChanged();
    void saveWindowPosition();
    void saveWindowSize();
    // The window's moves, resizes and Escape; true when the event is used up.
    bool windowEvent(QEvent *event);

    ToolBox *m_toolBox = nullptr;
    bool m_observing = false;
    bool m_closing = false;
    QPointer<QMainWindow> m_window;
    SCTextViewCP *m_textView = nullptr;
    SCScroller *m_scrollerVerticalRight = nullptr;
};
