/*
 * Implements the panes' shared commands as static functions without state of their own: the
 * windows they act on are read from the tool box at each call. Windows are closed through
 * closeOpen() before another one takes their place, and the deletion itself is left to the
 * caller's callback, which runs after the user's answer.
 */
#include "person/PersonPaneCommands.h"

#include "core/AppCommands.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "core/GroupsWindowController.h"
#include "kit/KitHostView.h"
#include "controls/SCButtonAction.h"
#include "ui/AlertSheet.h"
#include "ui/NamedImage.h"

namespace {

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Closes only the windows that windowIsOpen() accepts, so callers need not ask which ones are up.
void closeOpen(std::initializer_list<QWidget *> windows)
{
    for (QWidget *window : windows) {
        if (ToolBox::windowIsOpen(window))
            window->close();
    }
}

} // namespace

SCButtonAction *PersonPaneCommands::titledButton(const QString &title, QWidget *parent)
{
    auto *button = new SCButtonAction(QRectF(0, 10, 60, 32), parent);
    button->setText(title);
    button->sizeToFit();
    return button;
}

SCButtonAction *PersonPaneCommands::imageButton(const QString &image, const QString &toolTip, QWidget *parent)
{
    auto *button = new SCButtonAction(QRectF(0, 10, 32, 32), parent);
    button->setIcon(NamedImage::icon(image));
    button->setToolTip(toolTip);
    button->setFlat(true);
    button->resize(32, SCButtonAction::fixedHeight + 8);
    return button;
}

// Changes a copy of the button's own palette, so its other colours are kept.
void PersonPaneCommands::showTitleInRed(QPushButton *button)
{
    QPalette red = button->palette();
    red.setColor(QPalette::ButtonText, QColor(Qt::red));
    button->setPalette(red);
}

void PersonPaneCommands::openMembershipEditor(ToolBox *box, const PersonObj &person)
{
    if (!box)
        return;
    closeOpen({box->groupsWindow(), box->exportWindow(), box->printWindow(), box->filterWindow(),
               box->mailingWindow()});
    if (GroupsWindowController *groups = GroupsWindowController::shared(box)) {
        groups->setPersonObj(person);
        groups->window();
        groups->callGroups();
        groups->showWindow();
    }
}

void PersonPaneCommands::closeWindowsForPhoto(ToolBox *box)
{
    if (!box)
        return;
    closeOpen({box->photoWindow(), box->groupsWindow(), box->exportWindow(), box->printWindow(), box->filterWindow()});
    // Drops the pointer after the close, so the tool box no longer leads to the old photo window.
    box->setPhotoWindow(nullptr);
}

void PersonPaneCommands::printPerson(ToolBox *box, const PersonObj &person)
{
    if (box && box->appCommands())
        box->appCommands()->showPrintWindowController(&person);
}

void PersonPaneCommands::askToDelete(ToolBox *box, QWidget *fallback, const QString &displayName,
                                     std::function<void()> onDelete)
{
    AlertSheet::Content content;
    content.style = AlertSheet::Style::Warning;
    content.messageText = localized("delete contact");
    content.informativeText = QStringLiteral("%1\n\n%2").arg(localized("person-really-delete1"), displayName);
    // The order matters: the handler below takes index 0 as Delete, and escapeButton 1 points at
    // Cancel.
    content.buttons = {localized("Delete"), GlobalLoc::text(QStringLiteral("Cancel"))};
    content.escapeButton = 1;
    // The main window wins over the fallback; with neither, the sheet gets a null window.
    QWidget *window = box && box->kitView() ? box->kitView()->window() : (fallback ? fallback->window() : nullptr);
    // The callback is moved into the handler because the answer may come after this function has
    // returned.
    AlertSheet::beginSheetModalForWindow(window, content, [onDelete = std::move(onDelete)](int pressed) {
        if (pressed == 0 && onDelete)
            onDelete();
    });
}
