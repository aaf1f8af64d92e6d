/*
 * Builds the menu bar and the tray menu and ties their items to calls on the AppDelegate or to the
 * focused widget. Every item goes through addItem(), which sets its object name, tag, shortcut and
 * handler; the View items get no handler here. Titles of the menu bar go in untranslated, so
 * translateTitles() belongs after build(), while the tray menu gets its final titles as it is
 * built. The handlers hold the bare delegate pointer, so the delegate must outlive both menus.
 */
#include "app/MainMenu.h"

#include "app/AppDelegate.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "person/AbPersonViewController.h"
#include "ui/MenuTags.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

QMenu *addMenu(QMenuBar *bar, const QString &title, qint64 tag)
{
    QMenu *menu = bar->addMenu(title);
    // The tag sits on the menu's own action, because that is what the menu bar lists among its
    // actions.
    MenuTags::setTag(menu->menuAction(), tag);
    return menu;
}

// The menu owns the new item. A tag of 0 means the item gets none and can be told apart only by
// its object name; without a handler, triggering it does nothing until other code connects to it.
QAction *addItem(QMenu *menu, const QString &title, const char *command, qint64 tag,
                 const QKeySequence &shortcut = {}, std::function<void()> run = {})
{
    QAction *item = menu->addAction(title);
    item->setObjectName(QString::fromLatin1(command));
    if (tag)
        MenuTags::setTag(item, tag);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    // The menu is the context object, so the connection ends with the menu and the handler cannot
    // run after it is gone.
    if (run)
        QObject::connect(item, &QAction::triggered, menu, std::move(run));
    return item;
}

// Edit commands go to the control that has the focus, when it offers them.
void sendToFocus(const char *slot)
{
    // The slot is looked up by name at run time, so any widget with an invokable method of that
    // name answers. Without a focused widget the command does nothing.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

void buildCommandsMenu(QMenuBar *bar, AppDelegate *d)
{
    QMenu *menu = addMenu(bar, QStringLiteral("File"), MainMenu::commandsMenuTag);
    addItem(menu, QStringLiteral("New Contact"), "add", MainMenu::addContactTag, QKeySequence::New, [d] { d->add(); });
    addItem(menu, QStringLiteral("New Group"), "addGroup", MainMenu::addGroupTag, {}, [d] { d->addGroup(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Groups…"), "buttonGroupsPressed", MainMenu::groupsTag, {},
            [d] { d->buttonGroupsPressed(); });
    addItem(menu, QStringLiteral("Assign…"), "buttonAssignPressed", MainMenu::assignTag, {},
            [d] { d->buttonAssignPressed(); });
    addItem(menu, QStringLiteral("Mailing…"), "buttonMailingPressed", MainMenu::mailingTag, {},
            [d] { d->buttonMailingPressed(); });
    addItem(menu, QStringLiteral("Export…"), "buttonExportPressed", MainMenu::exportTag, {},
            [d] { d->buttonExportPressed(); });
    addItem(menu, QStringLiteral("Print…"), "print", MainMenu::printTag, QKeySequence::Print, [d] { d->print(); });
    // The contact sheet's Delete: its header shows the button only during an
    // assign-all run, so the command lives here.
    // Off until the list shows a contact sheet (ListCommands).
    addItem(menu, QStringLiteral("Delete Contact"), "deleteContact", MainMenu::deleteContactTag,
            QKeySequence(Qt::CTRL | Qt::Key_Delete), [d] {
                // The box and the sheet are fetched at each trigger, not when the menu is built,
                // since either may be missing or replaced by then.
                ToolBox *box = d->toolBox();
                AbPersonViewController *sheet = box ? box->abPersonViewController() : nullptr;
                // The enabled state alone does not decide: during an assign-all run the command
                // does nothing, even if the item is enabled.
                if (sheet && !box->assignAllMode())
                    sheet->buttonDeletePressed();
            })
        ->setEnabled(false);
    menu->addSeparator();
    // Both close items carry the same object name and call the same method. Only the tag tells
    // them apart, so each handler must pass the tag of its own item.
    addItem(menu, QStringLiteral("Close Window"), "closeAllWindows", MainMenu::closeKeyWindowTag,
            QKeySequence::Close, [d] { d->closeAllWindows(MainMenu::closeKeyWindowTag); });
    addItem(menu, QStringLiteral("Close All Windows"), "closeAllWindows", MainMenu::closeAllWindowsTag,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [d] { d->closeAllWindows(MainMenu::closeAllWindowsTag); });
    menu->addSeparator();
    QAction *quit = addItem(menu, QStringLiteral("Quit XY"), "terminate", 0, QKeySequence::Quit,
                            [d] { d->terminate(); });
    // An explicit role keeps Qt from guessing it from the title's wording, which changes with
    // translation. On macOS Qt moves such an item to the application menu.
    quit->setMenuRole(QAction::QuitRole);
}

void buildEditMenu(QMenuBar *bar, AppDelegate *d)
{
    QMenu *menu = addMenu(bar, QStringLiteral("Edit"), MainMenu::editMenuTag);
    addItem(menu, QStringLiteral("Undo"), "undo", 0, QKeySequence::Undo, [] { sendToFocus("undo"); });
    addItem(menu, QStringLiteral("Redo"), "redo", 0, QKeySequence::Redo, [] { sendToFocus("redo"); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Cut"), "cut", 0, QKeySequence::Cut, [] { sendToFocus("cut"); });
    addItem(menu, QStringLiteral("Copy"), "copy", 0, QKeySequence::Copy, [] { sendToFocus("copy"); });
    addItem(menu, QStringLiteral("Paste"), "paste", 0, QKeySequence::Paste, [] { sendToFocus("paste"); });
    addItem(menu, QStringLiteral("Select All"), "selectAll", 0, QKeySequence::SelectAll,
            [] { sendToFocus("selectAll"); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Find"), "searchChosen", 0, QKeySequence::Find, [d] { d->searchChosen(); });
    // The desktop has no application menu to hold them, and the toolbar
    // that has them can be hidden.
    menu->addSeparator();
    QAction *preferences = addItem(menu, QStringLiteral("Preferences…"), "openPreferences", 0,
                                   QKeySequence(Qt::CTRL | Qt::Key_Comma), [d] { d->openPreferences(); });
    preferences->setMenuRole(QAction::PreferencesRole);
}

void buildViewMenu(QMenuBar *bar)
{
    QMenu *menu = addMenu(bar, QStringLiteral("View"), MainMenu::viewMenuTag);
    // Until the toolbar controller takes these items over they do nothing,
    // so they start disabled.
    const auto disabled = [](QAction *item) {
        // Returns the item so that the call can wrap addItem() and still hand the item on, as the
        // loop below needs.
        item->setEnabled(false);
        return item;
    };
    disabled(addItem(menu, QStringLiteral("Zoom In"), "zoomChanged", MainMenu::zoomInTag, QKeySequence::ZoomIn));
    disabled(addItem(menu, QStringLiteral("Zoom Out"), "zoomChanged", MainMenu::zoomOutTag, QKeySequence::ZoomOut));
    menu->addSeparator();
    for (const auto &[title, command, tag] :
         {std::tuple{"Show Button Descriptions", "displayButtonDesc", MainMenu::buttonDescriptionTag},
          std::tuple{"Show Bottom Bar", "displayBottomBar", MainMenu::bottomBarTag},
          std::tuple{"Show Toolbar", "displayToolbar", MainMenu::toolbarTag}}) {
        QAction *item = disabled(addItem(menu, QString::fromUtf8(title), command, tag));
        // Checkable items start unchecked, so the check marks show the real state only once other
        // code sets them.
        item->setCheckable(true);
    }
}

void buildHelpMenu(QMenuBar *bar, AppDelegate *d)
{
    // Added straight to the bar and not through addMenu(), so this menu has no tag to be found by.
    QMenu *menu = bar->addMenu(QStringLiteral("Help"));
    addItem(menu, QStringLiteral("XY Help"), "showHelp", 0, QKeySequence::HelpContents, [d] { d->showHelp(); });
    addItem(menu, QStringLiteral("more-feedback"), "buttonFeedbackPressed", 0, {},
            [d] { d->buttonFeedbackPressed(); });
    menu->addSeparator();
    addItem(menu, QStringLiteral("Verify Database"), "doDatabaseVerification", 0, {},
            [d] { d->doDatabaseVerification(); });
    addItem(menu, QStringLiteral("HTML Editor Test"), "showHtmlWindowController", 0, {},
            [d] { d->showHtmlWindowController(); });
    menu->addSeparator();
    QAction *about = addItem(menu, QStringLiteral("About XY"), "showMoreScreen", 0, {}, [d] { d->showMoreScreen(); });
    about->setMenuRole(QAction::AboutRole);
}

// The depth counts menu levels, with the top-level menus as level 1. Called with 2, it translates
// a menu's items and goes into their submenus with 3; there 3 < 3 fails, so anything deeper keeps
// its title.
void translateItems(QMenu *menu, int depth)
{
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        item->setText(GlobalLoc::translatedTitle(item->text()));
        if (depth < 3 && item->menu())
            translateItems(item->menu(), depth + 1);
    }
}

} // namespace

QMenuBar *MainMenu::build(QMainWindow *window, AppDelegate *delegate)
{
    auto *bar = new QMenuBar(window);
    buildCommandsMenu(bar, delegate);
    buildEditMenu(bar, delegate);
    buildViewMenu(bar);
    buildHelpMenu(bar, delegate);
    window->setMenuBar(bar);
    return bar;
}

// The current title serves as the lookup key and is then overwritten, so a second run would look
// up titles that are already translated.
void MainMenu::translateTitles(QMenuBar *menuBar)
{
    if (!menuBar)
        return;
    for (QAction *top : menuBar->actions()) {
        if (QMenu *menu = top->menu()) {
            menu->setTitle(GlobalLoc::translatedTitle(menu->title()));
            translateItems(menu, 2);
        }
    }
}

void MainMenu::cleanUpEditMenu(QMenuBar *menuBar)
{
    QAction *edit = MenuTags::topItemWithTag(menuBar, editMenuTag);
    QMenu *menu = edit ? edit->menu() : nullptr;
    if (!menu)
        return;
    const auto removeLastIf = [menu](const std::function<bool(const QAction *)> &test) {
        // The list is read afresh on each call, so each test sees what the previous removal left
        // at the end.
        const QList<QAction *> items = menu->actions();
        if (!items.isEmpty() && test(items.last())) {
            QAction *last = items.last();
            menu->removeAction(last);
            // removeAction() only detaches the item. It is deleted only when the menu is its
            // parent, as an item owned elsewhere may still be in use.
            if (last->parent() == menu)
                delete last;
        }
    };
    // The order matters, as only the last item is tested each time. A menu ending in separator,
    // dictation, palette loses all three; one ending in palette, dictation loses only the
    // dictation item.
    removeLastIf([](const QAction *item) { return item->objectName() == QLatin1String("orderFrontCharacterPalette"); });
    removeLastIf([](const QAction *item) { return item->objectName() == QLatin1String("startDictation"); });
    removeLastIf([](const QAction *item) { return item->isSeparator(); });
}

std::unique_ptr<QMenu> MainMenu::buildDockMenu(AppDelegate *delegate)
{
    // The menu has no parent, so the caller owns it and must keep it as long as the tray shows it.
    auto menu = std::make_unique<QMenu>();
    addItem(menu.get(), GlobalLoc::localized(QStringLiteral("root-main-window")), "openMainWindow", 0, {},
            [delegate] { delegate->openMainWindow(); });
    addItem(menu.get(), GlobalLoc::localized(QStringLiteral("root-preferences")), "openPreferences", 0, {},
            [delegate] { delegate->openPreferences(); });
    // The dock of the designed platform always offers Quit; a tray menu has
    // to carry it itself.
    menu->addSeparator();
    // Uses the same key as Quit in the File menu, so both read alike after translation.
    addItem(menu.get(), GlobalLoc::translatedTitle(QStringLiteral("Quit XY")), "terminate", 0, {},
            [delegate] { delegate->terminate(); });
    return menu;
}
