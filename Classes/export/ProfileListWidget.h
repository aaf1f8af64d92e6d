#pragma once

#include <QListWidget>
#include <QPointer>

// The list of export profile names: one editable column. It tells when name
// editing begins and ends, and can end it without taking the text, which
// the plain list view keeps to itself.
class ProfileListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit ProfileListWidget(QWidget *parent = nullptr);

    // The row whose name is being edited, -1 when none.
    int editedRow() const { return m_editedRow; }
    void beginEditing(int row);
    // Ends the editing without taking the text.
    void abortEditing();

Q_SIGNALS:
    // The user finished editing a row's name with this text.
    void nameEdited(int row, const QString &text);
    // Name editing ended, taken or not.
    void editingEnded();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;

private:
    int m_editedRow = -1;
    QPointer<QWidget> m_editor;
    bool m_aborting = false;
};
