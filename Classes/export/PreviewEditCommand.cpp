/*
 * Passes a stored text to the callback on undo and redo, except that the first redo only marks the
 * push.
 */
#include "export/PreviewEditCommand.h"

PreviewEditCommand::PreviewEditCommand(const QString &before, const QString &after, Apply apply)
    : m_before(before), m_after(after), m_apply(std::move(apply))
{
}

void PreviewEditCommand::undo()
{
    m_apply(m_before);
}

void PreviewEditCommand::redo()
{
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    m_apply(m_after);
}
