/*
 * Builds the composer's toolbar and turns clicks on its buttons into this class's own signals. It
 * decides nothing itself: the receiver of the signals acts on them and sets the Save and HTML
 * buttons back through the two setters.
 */
#include "mailing/MessageToolBarController.h"

#include "core/GlobalLoc.h"

#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>

namespace {

QPushButton *toolbarButton(const QString &title, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setToolTip(toolTip);
    button->setMinimumHeight(32);
    return button;
}

QWidget *flexibleSpace(QWidget *parent)
{
    // An expanding width takes up spare room, so the two spacers push Cancel and Save to the ends.
    auto *space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

} // namespace

MessageToolBarController::MessageToolBarController(QObject *parent)
    : QObject(parent)
{
}

void MessageToolBarController::install(QMainWindow *window)
{
    m_toolBar = new QToolBar(window);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // Qt's context menu of the main window offers this action; disabled, it cannot hide the
    // toolbar.
    m_toolBar->toggleViewAction()->setEnabled(false);
    const QString cancel = GlobalLoc::text(QStringLiteral("Cancel"));
    const QString save = GlobalLoc::localized(QStringLiteral("Save"));
    m_buttonCancel = toolbarButton(cancel, cancel, m_toolBar);
    m_buttonHtml = toolbarButton(GlobalLoc::localized(QStringLiteral("HTML")), QString(), m_toolBar);
    m_buttonHtml->setCheckable(true);
    m_buttonSave = toolbarButton(save, save, m_toolBar);
    m_buttonSave->setEnabled(false);
    m_toolBar->addWidget(m_buttonCancel);
    m_toolBar->addWidget(flexibleSpace(m_toolBar));
    m_toolBar->addWidget(m_buttonHtml);
    m_toolBar->addWidget(flexibleSpace(m_toolBar));
    m_toolBar->addWidget(m_buttonSave);
    window->addToolBar(m_toolBar);
    connect(m_buttonCancel, &QPushButton::clicked, this, &MessageToolBarController::buttonCancelPressed);
    // Uses clicked, not toggled: setChecked in setButtonHtmlOn does not emit clicked, so setting
    // the button from code never comes back as a user's switch.
    connect(m_buttonHtml, &QPushButton::clicked, this, &MessageToolBarController::buttonHtmlPressed);
    connect(m_buttonSave, &QPushButton::clicked, this, &MessageToolBarController::buttonSavePressed);
}

void MessageToolBarController::enableButtonSave(bool enable)
{
    // The buttons are null until install has run; a call before that does nothing.
    if (m_buttonSave)
        m_buttonSave->setEnabled(enable);
}

void MessageToolBarController::setButtonHtmlOn(bool on)
{
    if (m_buttonHtml)
        m_buttonHtml->setChecked(on);
}
