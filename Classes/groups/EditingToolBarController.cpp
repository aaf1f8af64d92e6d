/*
 * Sets up a fixed toolbar in the window and supplies helpers for derived controllers to build its
 * buttons. The controller acts as the toolbar's delegate from construction until its destructor.
 */
#include "groups/EditingToolBarController.h"

#include "core/GlobalLoc.h"
#include "kit/KitFont.h"
#include "ui/ToolbarItem.h"

#include <QMainWindow>

EditingToolBarController::EditingToolBarController(const QString &identifier, QMainWindow *window, QObject *parent)
    : QObject(parent)
    , m_toolBar(new Toolbar(identifier, window))
{
    m_toolBar->setAllowsUserCustomization(false);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setDelegate(this);
    window->addToolBar(Qt::TopToolBarArea, m_toolBar);
}

// The toolbar is a child of the window and may outlive this controller or be gone already, so the
// delegate is cleared only if it still exists.
EditingToolBarController::~EditingToolBarController()
{
    if (m_toolBar)
        m_toolBar->setDelegate(nullptr);
}

QStringList EditingToolBarController::toolbarAllowedItemIdentifiers(Toolbar *)
{
    return {};
}

qsizetype EditingToolBarController::indexOfItem(const QString &identifier) const
{
    return m_toolBar->indexOfItem(identifier);
}

bool EditingToolBarController::flag(const QString &text)
{
    // Exactly "1" is true; any other text, even an empty one, is false.
    return text == QLatin1String("1");
}

QPushButton *EditingToolBarController::makeButton(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setFont(KitFont::systemFont(13));
    // Clicking the button leaves the keyboard focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->adjustSize();
    return button;
}

ToolbarItem *EditingToolBarController::cancelItem(std::function<void()> cancel)
{
    QPushButton *button = makeButton(GlobalLoc::text(QStringLiteral("Cancel")));
    // An empty action makes the click do nothing.
    connect(button, &QPushButton::clicked, this, [cancel = std::move(cancel)] {
        if (cancel)
            cancel();
    });
    m_buttonCancel = button;
    auto *item = new ToolbarItem(cancelButton);
    item->setToolTip(button->text());
    item->setView(button);
    return item;
}
