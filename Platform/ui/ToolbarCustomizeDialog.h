#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class Toolbar;

// The dialog of "Customize Toolbar…": every allowed item of the toolbar with
// a check box, the shown ones first in their order; the user checks and
// orders them, or goes back to the default set.
class ToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ToolbarCustomizeDialog(Toolbar *toolbar);

    // The checked identifiers in the order shown.
    QStringList chosenIdentifiers() const;
    // Checks and orders the rows as the identifiers say.
    void showIdentifiers(const QStringList &shown);
    // Moves the current row one place up (-1) or down (+1).
    void moveCurrent(int step);
    QListWidget *list() const { return m_list; }

private:
    QString nameOf(const QString &identifier) const;

    Toolbar *m_toolbar = nullptr;
    QListWidget *m_list = nullptr;
};
