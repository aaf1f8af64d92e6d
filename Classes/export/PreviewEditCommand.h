#pragma once

#include <QString>
#include <QUndoCommand>

#include <functional>

// One undo step of the print preview's left column: the text before a hand
// edit (or before a composition) and the text after it. The text after is
// taken when the step is undone, so redo brings back the newest edit even
// when typing went on without a step of its own.
class PreviewEditCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(const QString &text)>;

    PreviewEditCommand(const QString &before, const QString &after, Apply apply);

    void setAfter(const QString &after) { m_after = after; }
    const QString &before() const { return m_before; }
    const QString &after() const { return m_after; }

    void undo() override;
    void redo() override;

private:
    QString m_before;
    QString m_after;
    Apply m_apply;
    // The stack runs redo when it takes the step; the change has happened.
    bool m_pushed = false;
};
