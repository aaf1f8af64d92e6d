#pragma once

#include "mailing/TextWindowController.h"

#include <QString>

class NotesWindowDelegate;
class QPushButton;
class SCScroller;
class SCTextViewCP;

// The notes editor: a small window in which the user edits the note of the
// person on the card. It never writes the contact store: Save trims the
// text and reports "changeNotes" to its opener, Cancel reports
// "cancelNotes"; the opener stores the note and closes the editor. Closing
// the window with its close box loses nothing: pending text is saved as by
// Save. The window shares its place and size with the message composer.
//
// The opener calls setToolBox, setParmMode, setParmNotes,
// setParmDelegate, showWindow and windowSizeAndPos, in that order, and
// releases the editor with deleteLater once it closed it.
class NotesWindowController : public TextWindowController
{
    Q_OBJECT
public:
    explicit NotesWindowController(QObject *parent = nullptr);
    ~NotesWindowController() override;

    // The card's mode: 1 (a new person) titles Save "Done".
    void setParmMode(qint64 parmMode) { m_parmMode = parmMode; }
    void setParmNotes(const QString &notes) { m_parmNotes = notes; }
    void setParmDelegate(NotesWindowDelegate *delegate) { m_parmDelegate = delegate; }

    QString retNotes() const { return m_retNotes; }
    bool toSave() const { return m_toSave; }

    // Closes the window without a result word.
    void close();

    // With a change: retNotes becomes the text without blanks and tabs at
    // its ends, and "changeNotes" goes to the delegate.
    void saveNotes();
    void buttonSavePressed();
    void buttonCancelPressed();
    // Escape: closes the window unless a change is pending.
    void cancel() override;

    // For tests.
    SCTextViewCP *textView() const { return m_textView; }
    QPushButton *saveButton() const { return m_buttonSave; }
    QPushButton *cancelButton() const { return m_buttonCancel; }
    SCScroller *scroller() const { return m_scrollerVerticalRight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow() override;
    void textDidChange();
    void arrangeText() override;
    // The close box: pending text is kept as by Save.
    void windowWillClose();

    NotesWindowDelegate *m_parmDelegate = nullptr;
    qint64 m_parmMode = 0;
    QString m_parmNotes;
    QString m_retNotes;
    bool m_toSave = false;

    // The same window as a plain object, for telling its events apart: while
    // it is being destroyed the typed window pointer may no longer be read.
    const QObject *m_windowObject = nullptr;
    // The notes' holder, likewise: its children (the notes view among them)
    // go before it, so the filter must not reach it through them.
    const QObject *m_notesHolder = nullptr;
    QPushButton *m_buttonCancel = nullptr;
    QPushButton *m_buttonSave = nullptr;
};
