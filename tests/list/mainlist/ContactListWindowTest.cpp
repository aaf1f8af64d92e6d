// The contact list in the real main window, launched on a tree of vCard
// folders: a selected row fills the right pane, assignment mode shows its
// header bar and row switches that change the group's card on disk, and the
// row menu's Delete removes the card file and its row.

#include "MainWindowFixture.h"

#include "EventLoop.h"
#include "app/SSWindow.h"
#include "core/ToolBox.h"
#include "list/AreaViewController.h"
#include "list/AssignmentHeaderBar.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "list/ContactListSource.h"
#include "list/ListView.h"
#include "contacts/ContactRefresh.h"
#include "list/RightPaneSlot.h"
#include "list/RowSwitch.h"
#include "ui/AlertSheet.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

class ContactListWindowTest : public MainWindowFixture
{
protected:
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
