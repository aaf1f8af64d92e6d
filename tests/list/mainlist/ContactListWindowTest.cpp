// The contact list in the real main window, launched on a tree of vCard
// folders: a selected row fills the right pane, assignment mode shows its
// header bar and row switches that change the group's card on disk, and the
// row menu's Delete removes the card file and its row.

#include "MainWindowFixture.h"

#include "EventLoop.h"
#include "controls/SSWindow.h"
#include "core/ToolBox.h"
#include "list/AreaViewController.h"
#include "list/AssignmentHeaderBar.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "list/ContactListSource.h"
#include "controls/ListView.h"
#include "contacts/ContactRefresh.h"
#include "list/RightPaneSlot.h"
#include "list/RowSwitch.h"
#include "list/ToolBarController.h"
#include "app/MainMenu.h"
#include "person/ContactSheetController.h"
#include "controls/SCSearchFieldCP.h"
#include "app/SettingsWindowMakers.h"
#include "kit/KitLabel.h"
#include "ui/AlertSheet.h"
#include "ui/MenuTags.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Takes the links the program hands to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

class ContactListWindowTest : public MainWindowFixture
{
protected:
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 15000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            settle(10);
        return condition();
    }

    void search(const QString &text)
    {
        SCSearchFieldCP *field = toolbar().searchField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    bool listIdle() const
    {
        return !box().loadThreadExecuting() && !list().model().searchPending();
    }

    // The item of a menu of the menu bar by the command it runs.
    QAction *menuItem(const char *command) const
    {
        for (QAction *top : delegate->nsMenu()->actions())
            if (top->menu())
                for (QAction *item : top->menu()->actions())
                    if (item->objectName() == QLatin1String(command))
                        return item;
        return nullptr;
    }

    QString menuTitleOf(const QAction *item) const
    {
        for (QAction *top : delegate->nsMenu()->actions())
            if (top->menu() && top->menu()->actions().contains(const_cast<QAction *>(item)))
                return top->menu()->title();
        return QString();
    }

    // Launches the program with its own contact list (not the fixture's
    // recording one) and waits for the first caching and load.
    void launchWithList(qsizetype contacts)
    {
        launch(false);
        QDeadlineTimer deadline(15000);
        while (shownNames().size() < contacts && !deadline.hasExpired())
            settle(10);
    }

    ContactList &list() const
    {
        auto *list = dynamic_cast<ContactList *>(area().listData());
        EXPECT_TRUE(list);
        return *list;
    }

    // No refresh, load or filter run is under way or waiting to start: the
    // rows (and their switches) are made again when one publishes, so the
    // rows on screen are looked up only after the last has ended.
    bool listAtRest() const
    {
        const ContactListModel &model = list().model();
        const ContactRefresh *refresh = model.refresh();
        return !box().loadThreadExecuting() && !model.timerLoadLaunch() && !model.loadRunning()
               && !model.searchPending() && (!refresh || refresh->idle());
    }

    // The list at rest with its rows laid out, switches on at least `count`.
    bool waitForSwitches(ListView *view, qsizetype count) const
    {
        return vendaro::test::waitUntil([&] { return listAtRest() && visibleSwitches(view).size() >= count; });
    }

    QStringList shownNames() const
    {
        QStringList names;
        auto *contactList = dynamic_cast<ContactList *>(area().listData());
        if (!contactList)
            return names;
        const ShownList &shown = contactList->model().tableArrays();
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
                if (const PersonObj *person = contactList->model().personOfShownRow(IndexPath::indexPathForRow(r, k)))
                    names.append(person->displayFirstName());
        return names;
    }

    IndexPath rowOf(const QString &name) const
    {
        const ShownList &shown = list().model().tableArrays();
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
                if (list().model().personOfShownRow(IndexPath::indexPathForRow(r, k))->displayFirstName() == name)
                    return IndexPath::indexPathForRow(r, k);
        return IndexPath();
    }

    // Clicks the middle of a widget as the user would.
    static void click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    QString cardText(const QString &name) const
    {
        QFile file(contactsRoot + QStringLiteral("/default/") + name + QStringLiteral(".vcf"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void writeFixture()
    {
        for (const char *name : {"Anna Aebi", "Bert Brun", "Carl Conti", "Dora Dietz"}) {
            const QString full = QString::fromLatin1(name);
            const QString uid = full.section(QLatin1Char(' '), 0, 0).toLower();
            writeCard(QStringLiteral("default"), uid,
                      {QStringLiteral("UID:") + uid, QStringLiteral("FN:") + full,
                       QStringLiteral("N:%1;%2;;;").arg(full.section(QLatin1Char(' '), 1), full.section(QLatin1Char(' '), 0, 0))});
        }
        writeCard(QStringLiteral("default"), QStringLiteral("friends"),
                  {QStringLiteral("UID:friends"), QStringLiteral("FN:Friends"), QStringLiteral("N:Friends;;;;"),
                   QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group")});
    }

    static QMessageBox *openBox()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        return nullptr;
    }

    // The switches of the rows on screen, in list order.
    static QList<RowSwitch *> visibleSwitches(ListView *view)
    {
        QList<RowSwitch *> switches;
        for (RowSwitch *rowSwitch : view->findChildren<RowSwitch *>())
            if (rowSwitch->isVisible())
                switches.append(rowSwitch);
        std::sort(switches.begin(), switches.end(), [](RowSwitch *a, RowSwitch *b) {
            return std::pair(a->allSection(), a->allRow()) < std::pair(b->allSection(), b->allRow());
        });
        return switches;
    }

    // Where the test leaves its picture of the window, when asked to.
    static void keepShot(QWidget *window, const char *name)
    {
        const QByteArray folder = qgetenv("VENDARO_TEST_SHOTS");
        if (!folder.isEmpty())
            window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(ContactListWindowTest, SelectAssignAndDeleteInTheMainWindow)
{
    writeFixture();
    launchWithList(4);
    ASSERT_EQ(shownNames(), (QStringList{QStringLiteral("Anna Aebi"), QStringLiteral("Bert Brun"),
                                         QStringLiteral("Carl Conti"), QStringLiteral("Dora Dietz")}));
    ListView *view = area().tableView();
    ASSERT_TRUE(view);
    QWidget *window = box().nsWindow();

    // A click on a row fills the right pane with that person.
    const QRectF bert = view->rectForRowAtIndexPath(rowOf(QStringLiteral("Bert Brun")));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      (bert.center() - view->contentOffset()).toPoint());
    settle(50);
    EXPECT_EQ(list().rightPane().displayingPerson(), QStringLiteral("bert"));
    EXPECT_TRUE(list().rightPane().hasContent());
    keepShot(window, "list-selected.png");

    // Assignment mode (as the selection list's group pick enters it): the
    // header bar and a switch on every row.
    area().controlBackWithParam(QStringLiteral("assignGroup"),
                                QStringLiteral("default£§-1£§-friends£§-Friends£§-0"));
    // Entering runs the filter again, which makes the rows anew.
    waitForSwitches(view, 4);
    ASSERT_TRUE(box().assignMode());
    ASSERT_TRUE(list().headerBar().isShown());
    EXPECT_TRUE(list().headerBar().viewHeader()->isVisible());
    ASSERT_GE(visibleSwitches(view).size(), 4);
    keepShot(window, "list-assigning.png");

    // Three switches on: the group's card gets three members on disk. A
    // switch redraws its row, so each is looked up afresh.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitForSwitches(view, 4));
        click(visibleSwitches(view).at(i));
    }
    ASSERT_TRUE(vendaro::test::waitUntil([&] {
        return cardText(QStringLiteral("friends")).count(QStringLiteral("MEMBER:urn:uuid:")) >= 3;
    }));
    waitForSwitches(view, 4);
    const QString group = cardText(QStringLiteral("friends"));
    for (const char *uid : {"anna", "bert", "carl"})
        EXPECT_TRUE(group.contains(QStringLiteral("MEMBER:urn:uuid:") + QString::fromLatin1(uid))) << uid;
    EXPECT_FALSE(group.contains(QStringLiteral("urn:uuid:dora")));
    const QList<RowSwitch *> shown = visibleSwitches(view);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ((QList<bool>{shown.at(0)->isOn(), shown.at(1)->isOn(), shown.at(2)->isOn(), shown.at(3)->isOn()}),
              (QList<bool>{true, true, true, false}));
    keepShot(window, "list-assigned.png");
    area().done();
    settle(50);
    EXPECT_FALSE(box().assignMode());

    // The row menu's Delete, confirmed: the card file and the row go. Leaving
    // reloads the list; the row is looked up in the list that follows.
    ASSERT_TRUE(vendaro::test::waitUntil([&] { return listAtRest(); }));
    ASSERT_FALSE(rowOf(QStringLiteral("Dora Dietz")).isNull());
    const QList<QAction *> items = list().menuItemsForRow(rowOf(QStringLiteral("Dora Dietz")));
    ASSERT_EQ(items.size(), 1);
    items.first()->trigger();
    QMessageBox *question = openBox();
    ASSERT_TRUE(question);
    AlertSheet::pressButton(question, 0);
    qDeleteAll(items);
    EXPECT_FALSE(QFile::exists(contactsRoot + QStringLiteral("/default/dora.vcf")));
    vendaro::test::waitUntil([&] { return listAtRest() && !shownNames().contains(QStringLiteral("Dora Dietz")); });
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Anna Aebi"), QStringLiteral("Bert Brun"),
                                         QStringLiteral("Carl Conti")}));
}

TEST_F(ContactListWindowTest, ASearchWithOneHitFromTheEndOfALongListShowsTheHit)
{
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("UID:anna"), QStringLiteral("FN:Anna Aebi"), QStringLiteral("N:Aebi;Anna;;;")});
    for (int i = 0; i < 150; ++i) {
        const QString uid = QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
        writeCard(QStringLiteral("default"), uid,
                  {QStringLiteral("UID:") + uid, QStringLiteral("FN:Max Muster%1").arg(uid),
                   QStringLiteral("N:Muster%1;Max;;;").arg(uid)});
    }
    launchWithList(151);
    ASSERT_EQ(shownNames().size(), 151);
    ListView *view = area().tableView();
    ASSERT_TRUE(view);
    view->setContentOffset(view->maximumContentOffset());
    ASSERT_GT(view->contentOffset().y(), 1000);

    search(QStringLiteral("Aebi"));
    ASSERT_TRUE(waitFor([this] { return listIdle() && shownNames() == QStringList{QStringLiteral("Anna Aebi")}; }));
    settle(50);
    EXPECT_EQ(view->contentOffset(), view->minimumContentOffset());
    EXPECT_TRUE(view->indexPathsForVisibleRows().contains(rowOf(QStringLiteral("Anna Aebi"))));
    keepShot(box().nsWindow(), "list-search-from-the-end.png");
}

TEST_F(ContactListWindowTest, MenusReachPreferencesAndAboutAndDeleteWaitsForAContact)
{
    SettingsWindowMakers::addTo(factory);
    ContactSheetController::registerAsAbPersonViewController();
    writeFixture();
    launchWithList(4);

    QAction *preferences = menuItem("openPreferences");
    ASSERT_TRUE(preferences);
    EXPECT_EQ(menuTitleOf(preferences), QStringLiteral("Edit"));
    EXPECT_EQ(preferences->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->trigger();
    settle(20);
    ASSERT_TRUE(box().prefWindow());
    EXPECT_TRUE(box().prefWindow()->isVisible());
    QAction *about = menuItem("showMoreScreen");
    ASSERT_TRUE(about);
    EXPECT_EQ(menuTitleOf(about), QStringLiteral("Help"));
    EXPECT_EQ(about->text(), QStringLiteral("About Vendaro"));
    about->trigger();
    settle(20);
    ASSERT_TRUE(box().moreWindow());
    EXPECT_TRUE(box().moreWindow()->isVisible());

    // File > Delete Contact waits for a contact to delete.
    ASSERT_TRUE(menuItem("deleteContact"));
    EXPECT_FALSE(menuItem("deleteContact")->isEnabled());
    AbPersonViewController::setFactory({});
}

TEST_F(ContactListWindowTest, WithoutAccessTheListsButtonOpensTheContactsFolder)
{
    qputenv("VENDARO_CONTACTS", (contactsRoot + QStringLiteral("/not-there")).toUtf8());
    launch(false);
    QPushButton *button = area().buttonSysPref();
    ASSERT_TRUE(button);
    ASSERT_TRUE(waitFor([button] { return button->isVisible(); }));
    // The whole text is seen, and the button stands below it, not over it.
    QWidget *table = button->parentWidget();
    ASSERT_TRUE(table);
    auto *text = table->findChild<KitLabel *>(QStringLiteral("noAccessText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), box().textGrantContacts());
    EXPECT_LE(text->sizeThatFits(QSizeF(text->width(), 0)).height(), text->height());
    const QRect textArea(text->mapTo(table, QPoint(0, 0)), text->size());
    EXPECT_GT(button->geometry().top(), textArea.bottom());
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    click(button);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(contactsRoot)});
}

// Contacts cached in an earlier run, no access now: the launch says so and
// the first refresh, finding the list empty, asks for the same alert. The
// user answers it once and does not meet it again.
TEST_F(ContactListWindowTest, TheNoAccessAlertIsAnsweredOnceThoughTheLaunchAndTheRefreshAskForIt)
{
    writeFixture();
    launchWithList(4);
    ASSERT_EQ(shownNames().size(), 4);
    endRun();
    qputenv("VENDARO_CONTACTS", (contactsRoot + QStringLiteral("/not-there")).toUtf8());
    launch(false);
    ASSERT_TRUE(waitFor([this] { return openBox() && listAtRest(); }));
    QMessageBox *alert = openBox();
    ASSERT_TRUE(alert->informativeText().contains(box().textGrantContacts())) << alert->informativeText().toStdString();
    // Its buttons: Open Contacts Folder, OK.
    AlertSheet::pressButton(alert, 1);
    ASSERT_TRUE(waitFor([] { return !openBox(); }));
    settle();
    ASSERT_TRUE(waitFor([this] { return listAtRest(); }));
    settle();
    EXPECT_EQ(openBox(), nullptr) << "the same alert again";
}

#include "ContactListWindowTest.moc"
