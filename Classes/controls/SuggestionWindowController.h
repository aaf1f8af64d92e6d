#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MousePressObserver;
class RoundedCornersView;
class SuggestionTarget;
class SuggestionViewController;
class SuggestionWindow;

// The suggestion popup of the person card's label fields: a list of texts
// under the field being edited. The field keeps the keyboard; the card
// forwards its arrow keys here and takes the highlighted text on Return. A
// row is also chosen by the mouse (hover highlights, the release chooses).
// A press anywhere else in the program closes the popup and still reaches
// what was pressed; so does the field's window losing the focus.
//
// Made hidden. Each close tells the target (deallocSuggestionWindow), which
// releases the controller with deleteLater(): closing may happen inside the
// controller's own handlers. Main thread only.
class SuggestionWindowController : public QObject
{
    Q_OBJECT
public:
    static constexpr double minimumWidth = 140;

    explicit SuggestionWindowController(QObject *parent = nullptr);
    ~SuggestionWindowController() override;

    SuggestionTarget *target() const { return m_target; }
    void setTarget(SuggestionTarget *target) { m_target = target; }

    QStringList suggestions() const { return m_suggestions; }
    // Keeps the texts; the rows are rebuilt at once while the popup shows.
    void setSuggestions(const QStringList &suggestions);

    // Shows the popup under the field.
    void beginForTextField(QWidget *field);
    // Places it under the field again (the card's view scrolled).
    void positionOfWindow(QWidget *field);
    bool isVisible() const;

    // Keyboard highlight. moveDown answers whether the highlight moved.
    void moveUp();
    bool moveDown();
    // The highlighted row, -1 for none, and its text (none without one).
    qint64 selectedInd() const { return m_selectedInd; }
    std::optional<QString> selectedSuggestion() const;

    // Closes the popup and tells the target, also when it never showed.
    void cancelSuggestions();

    // Pointer steps, as the popup's content view reports them.
    void mouseEntered(QWidget *rowView);
    void mouseExited();
    void mouseUp();

    SuggestionWindow *window() const { return m_window.get(); }
    RoundedCornersView *contentView() const { return m_contentView; }
    // The row views top-down, for tests and assistive tools.
    QList<QWidget *> rowViews() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutSuggestions();
    void setSelectedVC(SuggestionViewController *vc);
    void userSetSelectedVC(SuggestionViewController *vc);
    SuggestionViewController *vcFromView(const QWidget *view) const;
    void watchOutsidePresses();
    void pressed(QWidget *widget);
    void stopWatching();
    bool fieldIsBeingEdited() const;

    std::unique_ptr<SuggestionWindow> m_window;
    RoundedCornersView *m_contentView = nullptr;
    QStringList m_suggestions;
    std::vector<std::unique_ptr<SuggestionViewController>> m_viewControllers;
    SuggestionViewController *m_selectedVC = nullptr;
    qint64 m_selectedInd = -1;
    QPointer<QWidget> m_parentTextField;
    SuggestionTarget *m_target = nullptr;
    MousePressObserver *m_localMouseDownEventMonitor = nullptr;
    QMetaObject::Connection m_lostFocusObserver;
    // The field's window, followed while the popup shows.
    QPointer<QWidget> m_fieldWindow;
};
