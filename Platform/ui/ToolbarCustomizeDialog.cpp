/*
 * Lets the user edit a toolbar's item list as checkable rows while leaving the toolbar itself
 * unchanged. The rows hold the whole editing state: showIdentifiers() fills them from the
 * toolbar's current items or the delegate's default set, check boxes and moveCurrent() alter them,
 * and chosenIdentifiers() reads them back from top to bottom. Applying that result is left to the
 * caller.
 */
#include "ui/ToolbarCustomizeDialog.h"

#include "ui/Toolbar.h"
#include "ui/ToolbarDelegate.h"
#include "ui/ToolbarItem.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// A row's text is a display name, possibly translated, so the identifier travels separately under
// this role.
constexpr int identifierRole = Qt::UserRole;
}

ToolbarCustomizeDialog::ToolbarCustomizeDialog(Toolbar *toolbar)
    : QDialog(toolbar ? toolbar->window() : nullptr)
    , m_toolbar(toolbar)
{
    setWindowTitle(tr("Customize Toolbar"));
    m_list = new QListWidget(this);
    m_list->setMinimumSize(260, 320);

    auto *up = new QPushButton(tr("Move Up"), this);
    auto *down = new QPushButton(tr("Move Down"), this);
    auto *defaults = new QPushButton(tr("Default Set"), this);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    // Only the rows are refilled, so Cancel still discards the default set like any other edit.
    connect(defaults, &QPushButton::clicked, this, [this] {
        if (m_toolbar && m_toolbar->delegate())
            showIdentifiers(m_toolbar->delegate()->toolbarDefaultItemIdentifiers(m_toolbar));
    });
    auto *side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    side->addWidget(defaults);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(side);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);

    if (m_toolbar)
        showIdentifiers(m_toolbar->itemIdentifiers());
}

QString ToolbarCustomizeDialog::nameOf(const QString &identifier) const
{
    if (identifier == ToolbarItem::spaceItem)
        return tr("Space");
    if (identifier == ToolbarItem::flexibleSpaceItem)
        return tr("Flexible Space");
    if (!m_toolbar || !m_toolbar->delegate())
        return identifier;
    // An item made only to be named, as a palette shows it.
    std::unique_ptr<ToolbarItem> item(
        m_toolbar->delegate()->toolbarItemForItemIdentifier(m_toolbar, identifier, false));
    if (!item)
        return identifier;
    // The first non-empty name wins: with no palette label and the label "Print", the row reads
    // "Print". The returned string is a copy, so it outlives the temporary item.
    for (const QString &name : {item->paletteLabel(), item->label(), item->toolTip()}) {
        if (!name.isEmpty())
            return name;
    }
    return identifier;
}

void ToolbarCustomizeDialog::showIdentifiers(const QStringList &shown)
{
    m_list->clear();
    const QStringList allowed =
        m_toolbar && m_toolbar->delegate() ? m_toolbar->delegate()->toolbarAllowedItemIdentifiers(m_toolbar)
                                           : QStringList();
    // Check marks go by position, which relies on the order starting with exactly the storable
    // shown identifiers. With A and B shown and A, B and C allowed, two are storable, so rows 0
    // and 1 are checked and C in row 2 is not.
    const QStringList checked = Toolbar::storable(shown, allowed);
    const QStringList order = Toolbar::customizationOrder(shown, allowed);
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Constructing the row with the list as parent appends it and makes the list its owner, so
        // clear() deletes it on the next refill.
        auto *row = new QListWidgetItem(nameOf(order.at(i)), m_list);
        row->setData(identifierRole, order.at(i));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(i < checked.size() ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList ToolbarCustomizeDialog::chosenIdentifiers() const
{
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *row = m_list->item(i);
        if (row->checkState() == Qt::Checked)
            result.append(row->data(identifierRole).toString());
    }
    return result;
}

void ToolbarCustomizeDialog::moveCurrent(int step)
{
    // Without a current row this is -1, which the check below rejects, as it does a step past
    // either end.
    const int from = m_list->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    // takeItem() hands the row over and insertItem() gives it back, check state included. The
    // target index suits both directions: moving B down in A, B, C leaves A, C, and inserting at 2
    // gives A, C, B. Making the row current again lets repeated presses carry it further.
    QListWidgetItem *row = m_list->takeItem(from);
    m_list->insertItem(to, row);
    m_list->setCurrentRow(to);
}
