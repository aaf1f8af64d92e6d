#pragma once

#include <QString>

// The opener of the notes editor hears its result word: "changeNotes" after
// a save (the editor's retNotes holds the note), "cancelNotes" after Cancel.
class NotesWindowDelegate
{
public:
    virtual ~NotesWindowDelegate() = default;
    virtual void controlBack(const QString &word) = 0;
};
