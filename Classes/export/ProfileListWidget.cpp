/*
 * Tracks which row's name is being edited and hands the typed text out through a signal. The
 * delegate reports each editor as it is made, which fills m_editor and m_editedRow. Qt then calls
 * commitData() with the text and closeEditor() at the end, and closeEditor() resets both fields.
 */
#include "export/ProfileListWidget.h"

#include <QLineEdit>
#include <functional>
#include <QStyledItemDelegate>

namespace {

// Reports the editor it makes, so the list knows which row is being edited.
class ProfileNameDelegate : public QStyledItemDelegate
{
public:
    using Made = std::function<void(QWidget *editor, int row)>;
    ProfileNameDelegate(QObject *parent, Made made)
        : QStyledItemDelegate(parent), m_made(std::move(made))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_made(editor, index.row());
        return editor;
    }
    // The list stores the name itself once it is trimmed and saved.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

private:
    Made m_made;
};

} // namespace

ProfileListWidget::ProfileListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // setItemDelegate() takes no ownership, so the delegate gets the list as its parent.
    setItemDelegate(new ProfileNameDelegate(this, [this](QWidget *editor, int row) {
        m_editor = editor;
        m_editedRow = row;
    }));
}

void ProfileListWidget::beginEditing(int row)
{
    QListWidgetItem *entry = item(row);
    if (!entry)
        return;
    editItem(entry);
    // editItem() creates the editor synchronously, so m_editor is already set here; if no editor
    // opened, the cast gives null.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
        line->selectAll();
}

void ProfileListWidget::abortEditing()
{
    if (!m_editor)
        return;
    // Any commit raised while the editor closes is dropped by commitData() as long as this is set.
    m_aborting = true;
    closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_aborting = false;
}

void ProfileListWidget::commitData(QWidget *editor)
{
    if (m_aborting || editor != m_editor)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        Q_EMIT nameEdited(m_editedRow, line->text());
}

void ProfileListWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListWidget::closeEditor(editor, hint);
    // Another editor closing must not end the tracking of one still alive.
    if (editor != m_editor && m_editor)
        return;
    // Both are reset before the signal, so that a listener asking editedRow() gets -1.
    m_editor = nullptr;
    m_editedRow = -1;
    Q_EMIT editingEnded();
}
