#pragma once

#include "export/ExportObj.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class ProfileListWidget;
class QAbstractButton;
class ToolBox;

// The profile list at the top of the export window: the stored profiles of
// the window's mode, newest first, with add and remove buttons and names
// edited in place. It creates a first profile when a mode has none, stores
// the selection per mode ("selectedExportRunNr-mt=<mode>") and tells the
// window when the shown profile changed ("2") or name editing ended ("0").
class TableControllerExport : public QObject
{
    Q_OBJECT
public:
    TableControllerExport(ProfileListWidget *tableViewFileName, QAbstractButton *buttonAdd,
                          QAbstractButton *buttonRemove, QObject *parent = nullptr);

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // Where the messages for the window go.
    void setWindowMessages(std::function<void(const QString &)> didChangeSelectionExport)
    {
        m_didChangeSelectionExport = std::move(didChangeSelectionExport);
    }
    // The window the delete confirmation is shown on.
    void setSheetWindow(QWidget *window) { m_sheetWindow = window; }

    void loadFirst();
    void loadFromDatabase();
    // From the add button (sender) or, for the automatic first profile, from
    // this controller.
    void addRow(QObject *sender);
    // Only from the remove button, with a row selected; asks first.
    void deleteRow(QObject *sender);
    void selectRow(qint64 row);
    void topRowSetEditing();
    void abortTableExportEditing();
    bool isEditing() const;
    void buttonsEnabled(bool enabled);

    const QList<ExportObj> &arrayTable() const { return m_arrayTable; }
    ProfileListWidget *tableViewFileName() const { return m_table; }
    QAbstractButton *buttonAdd() const { return m_buttonAdd; }
    QAbstractButton *buttonRemove() const { return m_buttonRemove; }

    // The settings key of the selection in a mode.
    static QString selectionKey(qint64 mode);

private:
    void reloadTable();
    void tableViewSelectionDidChange();
    void deleteProfile(qint64 nrExport);
    void renameRow(int row, const QString &text);
    void editingEnded();
    int selectedRow() const;
    qint64 mode() const;
    void tell(const QString &message) const;

    ToolBox *m_toolBox = nullptr;
    QPointer<ProfileListWidget> m_table;
    QPointer<QAbstractButton> m_buttonAdd;
    QPointer<QAbstractButton> m_buttonRemove;
    QPointer<QWidget> m_sheetWindow;
    QList<ExportObj> m_arrayTable;
    std::function<void(const QString &)> m_didChangeSelectionExport;
    bool m_reloading = false;
};
