#pragma once

class QWidget;

// The delegate of the program's text controls. Every operation is optional:
// the defaults mean "not answered".
//
// Undo and redo: a control whose delegate answers them (answersUndo(),
// answersRedo()) sends Ctrl+Z and Ctrl+Shift+Z there; otherwise the
// control's own undo runs. The print preview answers them to undo its edits.
class SCTextDelegate
{
public:
    virtual ~SCTextDelegate() = default;

    virtual bool answersUndo() const { return false; }
    virtual bool answersRedo() const { return false; }
    virtual void undo(QWidget *sender) {}
    virtual void redo(QWidget *sender) {}

    // SCTextViewCP took or gave up the keyboard focus.
    virtual void textViewBecameFirstResponder() {}
    virtual void textViewResignedFirstResponder() {}

    // An SCTextFieldResponder took the keyboard focus.
    virtual void didBecomeFirstResponder(QWidget *field) {}
};
