/*
 * Runs a real ContactList on card files and checks what selecting, adding, deleting and exporting
 * do to the rows, the files and the right-hand pane. The two kinds of person view are replaced
 * through their factories by fakes, which write what happens to them into a shared PaneLog. Tests
 * call startList first, act through the list or its RightPaneSlot, then read the log, the
 * collected alerts and the pane. Rows change only once a load has ended, so tests wait for that
 * before they look at them again.
 */
#include "ListFixture.h"

#include "EventLoop.h"
#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/Translations.h"
#include "kit/KitHostView.h"
#include "kit/KitWindow.h"
#include "list/ContactList.h"
#include "list/ContactListSource.h"
#include "list/RightPaneSlot.h"
#include "person/AbPersonViewController.h"
#include "person/WmPersonViewController.h"
#include "ui/AlertSheet.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// A contact sheet that may refuse to let go, and an own card that keeps
// the person it is given; both record what the slot does with them.
struct PaneLog
{
    QStringList events;
    // Read each time the sheet is asked to finish editing, so a test can switch it on while a
    // sheet is already showing.
    bool sheetRefuses = false;
    // A copy of the last person given to an own card; it stays readable after that card is gone.
    std::optional<PersonObj> cardPerson;
};
// The factories take no arguments, so the fakes reach the running test's log through this pointer.
// It is set only between SetUp and TearDown.
PaneLog *paneLog = nullptr;

class FakeSheet : public AbPersonViewController
{
public:
    void setToolBox(ToolBox *) override {}
    void setParmDelegate(PersonPaneDelegate *) override {}
    void setPersonObj(const PersonObj &person) override { m_person = person; }
    const PersonObj &personObj() const override { return m_person; }
    QWidget *view() override { return &m_view; }
    void showPersonContent() override { paneLog->events.append(QStringLiteral("sheet shows ") + m_person.personId()); }
    void updateLabelGroups() override {}
    void arrangeAbPerson(const QString &) override {}
    void changeThemeAbPerson() override {}
    void zoomChanged() override {}
    bool finishEditing() override { return !paneLog->sheetRefuses; }
    void setImagePhotoForContact(const std::optional<StoreContact> &, const QByteArray &) override {}
    void buttonEditPressed() override {}
    void buttonViewPressed() override {}
    void buttonGroupPersonPressed() override {}
    void buttonImageEditPressed() override {}
    void buttonPrintPressed() override {}
    void buttonDeletePressed() override {}

private:
    PersonObj m_person;
    // Held by value, so the sheet has to go before any parent widget that takes this view in, as
    // Qt parents delete their children.
    QWidget m_view;
};

class FakeCard : public WmPersonViewController
{
public:
    // If a parent has already deleted the view, the QPointer is null and the delete does nothing;
    // otherwise the card removes its own view.
    ~FakeCard() override { delete m_view; }
    void setToolBox(ToolBox *) override {}
    void setParmDelegate(PersonPaneDelegate *) override {}
    void setParmMode(qint64 mode) override { m_mode = mode; }
    qint64 parmMode() const override { return m_mode; }
    void setParmNoteRefresh(bool) override {}
    void setPersonObj(const PersonObj &person) override
    {
        m_person = person;
        paneLog->cardPerson = person;
    }
    const PersonObj &personObj() const override { return m_person; }
    KitView *view() override
    {
        if (!m_view)
            m_view = new KitView;
        return m_view;
    }
    void setArrayGroups(const QList<AssignedObj> &) override {}
    void updateLabelGroups() override {}
    void arrangeWmPerson() override {}
    void changeThemeWmPerson(bool) override {}
    void zoomChanged() override {}
    bool finishEditing() override { return true; }
    void saveWhenRemovingVc() override { paneLog->events.append(QStringLiteral("card saves")); }
    void buttonPhotoPressed() override {}
    void buttonCancelPressed() override {}

private:
    PersonObj m_person;
    qint64 m_mode = 0;
    QPointer<KitView> m_view;
};

class ContactListTest : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        Translations::install();
        paneLog = &log;
        // The factories are static and outlast the test, so TearDown has to empty them again.
        AbPersonViewController::setFactory([] { return std::make_unique<FakeSheet>(); });
        WmPersonViewController::setFactory([] { return std::make_unique<FakeCard>(); });
    }
    void TearDown() override
    {
        // The list goes first: letting go of its views can still call the fakes, which write
        // through paneLog.
        list.reset();
        AbPersonViewController::setFactory({});
        WmPersonViewController::setFactory({});
        paneLog = nullptr;
        ListFixture::TearDown();
    }

    // Starts with Anna, who has a birthday, and Bea. Alerts are collected as "title|message"
    // instead of being shown, and the function returns once the first load has ended.
    void startList()
    {
        writeCard(QStringLiteral("default"), QStringLiteral("anna"),
                  {QStringLiteral("FN:Anna Aebi"), QStringLiteral("N:Aebi;Anna;;;"), QStringLiteral("BDAY:19800214")});
        writeCard(QStringLiteral("default"), QStringLiteral("bea"), {QStringLiteral("FN:Bea Bolt"), QStringLiteral("N:Bolt;Bea;;;")});
        start();
        toolBox->setAlertPresenter([this](const QString &title, const QString &message, KitAlertDelegate *,
                                          const QString &, const QStringList &) {
            alerts.append(title + QLatin1Char('|') + message);
        });
        list = std::make_unique<ContactList>(*toolBox);
        list->setRefresh(&cache->refresh());
        cache->refresh().setListHost(&list->model());
        // Connected before the load is launched, so that its end is recorded for waitForLoadEnd.
        QObject::connect(&list->model(), &ContactListModel::loadEnded,
                         [this](bool published) { loadEnds.append(published); });
        // The list brings its own model, so the fixture's is dropped; the refresh already points
        // to the list's model by now.
        model.reset();
        list->handleLoadLaunch();
        ASSERT_TRUE(waitForLoadEnd());
    }

    // Searches the shown rows and gives a null path if the name is not among them, which the
    // delete test uses as proof that a row is gone.
    IndexPath rowOf(const QString &name) const
    {
        const ShownList &shown = list->model().tableArrays();
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
                if (list->model().personOfShownRow(IndexPath::indexPathForRow(r, k))->displayFirstName() == name)
                    return IndexPath::indexPathForRow(r, k);
        return IndexPath();
    }

    PaneLog log;
    QStringList alerts;
    std::unique_ptr<ContactList> list;
};

QMessageBox *openBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    // A box attached to another window may not be listed as top-level, so the second pass goes
    // through all widgets. Only visible boxes count, since a closed one may not have been deleted
    // yet.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

TEST_F(ContactListTest, SelectingARowFillsTheSlotAndASheetThatRefusesKeepsIt)
{
    startList();
    RightPaneSlot &pane = list->rightPane();
    EXPECT_EQ(pane.personContentMode(), -1);
    // The contact sheet shows store persons unless "wm-browse" is 1.
    list->source().tableViewDidSelectRowAtIndexPath(nullptr, rowOf(QStringLiteral("Anna Aebi")));
    EXPECT_TRUE(pane.showsContactSheet());
    EXPECT_EQ(pane.displayingPerson(), QStringLiteral("anna"));
    EXPECT_EQ(pane.personContentMode(), 0);
    // The sheet may fill in its content after the selection has returned, so the event loop gets a
    // turn before the log is read.
    vendaro::test::spin(20);
    EXPECT_TRUE(log.events.contains(QStringLiteral("sheet shows anna")));

    // From here finishEditing returns false, so selecting Bea must leave Anna both in the sheet
    // and as the displayed person.
    log.sheetRefuses = true;
    list->source().tableViewDidSelectRowAtIndexPath(nullptr, rowOf(QStringLiteral("Bea Bolt")));
    EXPECT_TRUE(pane.showsContactSheet());
    EXPECT_EQ(pane.abPersonViewController()->personObj().personId(), QStringLiteral("anna"));
    EXPECT_EQ(pane.displayingPerson(), QStringLiteral("anna"));
}

TEST_F(ContactListTest, TheOwnCardGetsTheDatesFromTheStoreAndNewContactsFreshIdentifiers)
{
    // Set before the list is built, so that the very first selection opens the own card.
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("wm-browse"), 1);
    startList();
    RightPaneSlot &pane = list->rightPane();
    list->source().tableViewDidSelectRowAtIndexPath(nullptr, rowOf(QStringLiteral("Anna Aebi")));
    ASSERT_TRUE(pane.showsOwnCard());
    ASSERT_TRUE(log.cardPerson && log.cardPerson->birthday());
    // The card file holds 19800214; the own card gets it as a date that prints in the
    // ten-character form.
    EXPECT_EQ(log.cardPerson->birthday()->dateString10(), QStringLiteral("1980-02-14"));

    list->add();
    EXPECT_TRUE(log.events.contains(QStringLiteral("card saves"))) << "the card saves before it goes";
    // Kept as a copy, because the next add puts another person into the log.
    const QString first = log.cardPerson->personId();
    list->add();
    const QString second = log.cardPerson->personId();
    // Upper-case hex digits in groups of 8-4-4-4-12 without braces; QUuid's default text has lower
    // case and braces and would not match.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(uuid.match(second).hasMatch());
    EXPECT_NE(first, second);
    EXPECT_TRUE(pane.displayingPerson().isEmpty()) << "a new contact shows no one until saved";

    // Two fields parted by "£§-", the second being the person id. The call after it has no
    // separator and must leave the displayed person as it is.
    pane.newDisplayingPerson(QStringLiteral("1£§-") + second);
    EXPECT_EQ(pane.displayingPerson(), second);
    pane.newDisplayingPerson(QStringLiteral("only-an-id"));
    EXPECT_EQ(pane.displayingPerson(), second);
}

TEST_F(ContactListTest, ASwitchToTheCardOfADeletedContactEmptiesThePane)
{
    startList();
    RightPaneSlot &pane = list->rightPane();
    list->source().tableViewDidSelectRowAtIndexPath(nullptr, rowOf(QStringLiteral("Bea Bolt")));
    ASSERT_TRUE(pane.showsContactSheet());
    ASSERT_TRUE(QFile::remove(cardPath(QStringLiteral("default"), QStringLiteral("bea"))));
    QDeadlineTimer deadline(10000);
    ContactStoreAccess &access = toolBox->contactServices().storeAccess();
    // Waits until the store no longer finds Bea; switching earlier could still fetch her card. The
    // deadline keeps the loop from running forever.
    while (access.allocContactWithIdentifier(QStringLiteral("bea"), ContactKeys(), false) && !deadline.hasExpired())
        vendaro::test::spin(10);
    // Asks for the own card of the person on display. With no such contact in the store, the pane
    // goes back to its empty state, mode -1, rather than keeping the old sheet.
    pane.switchPersonVC(QStringLiteral("wm"));
    EXPECT_FALSE(pane.hasContent());
    EXPECT_TRUE(pane.displayingPerson().isEmpty());
    EXPECT_EQ(pane.personContentMode(), -1);
}

TEST_F(ContactListTest, DeletingTheShownContactRemovesItsCardFileRowAndPane)
{
    QMainWindow window;
    window.show();
    startList();
    toolBox->setNsWindow(&window);
    list->source().tableViewDidSelectRowAtIndexPath(nullptr, rowOf(QStringLiteral("Anna Aebi")));
    ASSERT_EQ(list->rightPane().displayingPerson(), QStringLiteral("anna"));

    // Building the menu also remembers the row as the one to delete. The actions belong to the
    // caller, hence the qDeleteAll calls.
    const QList<QAction *> items = list->menuItemsForRow(rowOf(QStringLiteral("Bea Bolt")));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->text(), GlobalLoc::localized(QStringLiteral("Delete")));
    EXPECT_EQ(list->deleteContactIndexPath(), rowOf(QStringLiteral("Bea Bolt")));
    // Cancel deletes nothing and forgets the row.
    items.first()->trigger();
    QMessageBox *box = openBox();
    ASSERT_TRUE(box);
    // Button 1 is Cancel; button 0, pressed further down for Anna, confirms.
    AlertSheet::pressButton(box, 1);
    EXPECT_TRUE(QFile::exists(cardPath(QStringLiteral("default"), QStringLiteral("bea"))));
    EXPECT_TRUE(list->deleteContactIndexPath().isNull());
    qDeleteAll(items);

    // Deleting another contact leaves the pane alone.
    list->executeDeleteContact(*list->model().personOfShownRow(rowOf(QStringLiteral("Bea Bolt"))));
    EXPECT_FALSE(QFile::exists(cardPath(QStringLiteral("default"), QStringLiteral("bea"))));
    EXPECT_EQ(list->rightPane().displayingPerson(), QStringLiteral("anna"));
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_TRUE(rowOf(QStringLiteral("Bea Bolt")).isNull());

    // Deleting the shown contact empties the pane.
    const QList<QAction *> annaItems = list->menuItemsForRow(rowOf(QStringLiteral("Anna Aebi")));
    annaItems.first()->trigger();
    box = openBox();
    ASSERT_TRUE(box);
    AlertSheet::pressButton(box, 0);
    qDeleteAll(annaItems);
    EXPECT_FALSE(QFile::exists(cardPath(QStringLiteral("default"), QStringLiteral("anna"))));
    // Checked before waiting for the load: the pane empties with the deletion itself, not with the
    // reload.
    EXPECT_FALSE(list->rightPane().hasContent());
    ASSERT_TRUE(waitForLoadEnd());
    // With the last contact gone, no section is left either, not even an empty one.
    EXPECT_TRUE(list->model().tableArrays().isEmpty());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ContactListTest, NoRowMenuWhileTheListLoads)
{
    startList();
    const IndexPath anna = rowOf(QStringLiteral("Anna Aebi"));
    // Sets the flag by hand in place of a real load, so the refusal can be tested without timing.
    // It is put back before the checks below can end the test.
    toolBox->setLoadThreadExecuting(true);
    EXPECT_TRUE(list->menuItemsForRow(anna).isEmpty());
    toolBox->setLoadThreadExecuting(false);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), GlobalLoc::localized(QStringLiteral("delete contact")) + QLatin1Char('|')
                                  + GlobalLoc::localized(QStringLiteral("area-wait-load")));
}

TEST_F(ContactListTest, ExportAndPrintGetTheShownListOrNoneWhileItIsRebuilt)
{
    startList();
    const std::optional<QList<PersonObj>> persons = ListCommands::shownPersons(list->model(), false);
    ASSERT_TRUE(persons);
    ASSERT_EQ(persons->size(), 2);
    EXPECT_EQ(persons->at(0).displayFirstName(), QStringLiteral("Anna Aebi"));
    EXPECT_FALSE(ListCommands::isBlocked(list->model(), false));
    // With true as the second argument the command is blocked although the list is at rest and
    // holds persons.
    EXPECT_TRUE(ListCommands::isBlocked(list->model(), true));
    // While a load rebuilds the lists: none, never a part.
    bool checked = false;
    QObject::connect(&list->model(), &ContactListModel::loadBuilding, [this, &checked] {
        checked = true;
        // No value means the list can't be had at the moment, which differs from an empty list
        // with no persons in it.
        EXPECT_FALSE(ListCommands::shownPersons(list->model(), false).has_value());
        EXPECT_TRUE(ListCommands::isBlocked(list->model(), false));
    });
    list->handleLoadLaunch();
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ListCommands::shownPersons(list->model(), false).has_value());
}
