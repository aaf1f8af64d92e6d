#pragma once

#include "controls/SuggestionTarget.h"
#include "controls/SuggestionWindowController.h"
#include "controls/SCTextDelegate.h"
#include "controls/SCTextFieldResponder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

// Drives the suggestion popup for the label fields of the person card: the
// popup opens when a label field takes the keyboard, follows what is typed,
// takes its arrow keys, Return and Escape from the field (which keeps the
// keyboard) and writes a chosen label into the field. One popup at a time;
// it is released later, never inside one of its own calls.
class PersonCardSuggestions : public QObject, public SuggestionTarget, public SCTextDelegate
{
    Q_OBJECT
public:
    // `labelsFor` answers the labels offered for a field (before the typed
    // text narrows them); `updateLabel` stores the field's text as its
    // entry's label.
    PersonCardSuggestions(std::function<QStringList(SCTextFieldResponder *)> labelsFor,
                          std::function<void(SCTextFieldResponder *)> updateLabel, QObject *parent = nullptr);
    ~PersonCardSuggestions() override;

    // Makes the popup serve the field from now on.
    void attach(SCTextFieldResponder *field);
    // Shows the labels that begin with the field's text under it; none
    // left closes the popup.
    void showSuggestionWindowController(SCTextFieldResponder *field);
    void cancel();

    SuggestionWindowController *popup() const { return m_popup; }
    SCTextFieldResponder *currentTvSuggestion() const { return m_field; }

    // SuggestionTarget
    void updateTvWithSuggestion(SuggestionWindowController *sender) override;
    void deallocSuggestionWindow() override;
    // SCTextDelegate
    void didBecomeFirstResponder(QWidget *field) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(SCTextFieldResponder *field, int key, Qt::KeyboardModifiers modifiers);
    // Writes the popup's highlighted label into the field; false when none
    // is highlighted.
    bool takeSelectedSuggestion();
    void afterUpdateWithSuggestion(SCTextFieldResponder *field);

    std::function<QStringList(SCTextFieldResponder *)> m_labelsFor;
    std::function<void(SCTextFieldResponder *)> m_updateLabel;
    QPointer<SuggestionWindowController> m_popup;
    QPointer<SCTextFieldResponder> m_field;
    const QObject *m_fieldAddress = nullptr;
};
