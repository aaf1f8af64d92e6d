// The contact list's mailing mode in the real main window, launched on a
// folder of vCards, with the mailing's rows in the program's SQLite file,
// read and written through a second connection: the review run, the
// not-found section and the footer, row switches and deletions stored in
// tableMailDet, and the detail pane's "Create contact" and "add to" written
// into the cards, after which the list is rebuilt.

#include "MainWindowFixture.h"

#include "SecondConnection.h"
#include "WaitFor.h"
#include "core/Database.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/ToolBox.h"
#include "list/AreaViewController.h"
#include "list/AssignmentHeaderBar.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "controls/ListView.h"
#include "list/MailingReviewMode.h"
#include "list/RightPaneSlot.h"
#include "list/RowSwitch.h"
#include "mailing/DetailViewControllerImpl.h"
#include "groups/GroupsModel.h"
#include "groups/GroupsToolBarController.h"
#include "groups/GroupsViewControllerImpl.h"
#include "groups/GroupsWindowControllerImpl.h"
#include "controls/ListView.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingObj.h"
#include "controls/SCTextField.h"
#include "ui/AlertSheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

namespace {

using vendaro::test::waitFor;

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

class ReviewModeTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        DetailViewController::setFactory([] { return std::make_unique<DetailViewControllerImpl>(); });
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        DetailViewController::setFactory({});
    }

    ContactList &list() const
    {
        auto *list = dynamic_cast<ContactList *>(area().listData());
        EXPECT_TRUE(list);
        return *list;
    }

    // A second connection to the program's database file.
    static QStringList rows(const QString &sql)
    {
        return rowsThroughSecondConnection(Database::filePath(), sql);
    }

    static void exec(const QString &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(Database::filePath().toUtf8().constData(), &db);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static QString aonOf(const QString &label, const QString &address)
    {
        MailingAonObj entry;
        entry.setLabel(label);
        entry.setValue(address);
        entry.setSendType(1);
        return MailingFormats::aonString({entry});
    }

    // Anna and Carl are in the group "Club"; Bert is not.
    void writeFixture()
    {
        writeCard(QStringLiteral("default"), QStringLiteral("anna"),
                  {QStringLiteral("UID:anna"), QStringLiteral("FN:Anna Aebi"), QStringLiteral("N:Aebi;Anna;;;"),
                   QStringLiteral("EMAIL;type=INTERNET;type=HOME:anna@home.example")});
        writeCard(QStringLiteral("default"), QStringLiteral("bert"),
                  {QStringLiteral("UID:bert"), QStringLiteral("FN:Bert Brun"), QStringLiteral("N:Brun;Bert;;;"),
                   QStringLiteral("EMAIL;type=INTERNET;type=WORK:bert@work.example")});
        writeCard(QStringLiteral("default"), QStringLiteral("carl"),
                  {QStringLiteral("UID:carl"), QStringLiteral("FN:Carl Conti"), QStringLiteral("N:Conti;Carl;;;"),
                   QStringLiteral("EMAIL;type=INTERNET;type=WORK:carl@work.example")});
        writeCard(QStringLiteral("default"), QStringLiteral("club"),
                  {QStringLiteral("UID:club"), QStringLiteral("FN:Club"), QStringLiteral("N:Club;;;;"),
                   QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"),
                   QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:anna"),
                   QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:carl")});
    }

    // Mailing 7 "Club" (the group as To, work before home) with Anna
    // through the group, Bert added by the user with an address his card
    // no longer has, and Dora, whose card is gone. Carl is not stored yet.
    void storeMailing()
    {
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, txgroup, txlabel, nrok, nrerror) values "
                            "(7, 'Club', 'club£§:1', '>>vd:work<<£§->>vd:home<<', 0, 0)"));
        const auto row = [](const char *id, const char *first, const char *last, const QString &aon,
                            int determAoN, int determPerson) {
            exec(QStringLiteral("insert into tableMailDet (nrrun, uidPerson, firstName, lastName, displayName, aon, "
                                "determAoN, determPerson, statePerson) values (7, '%1', '%2', '%3', '%2 %3', '%4', "
                                "%5, %6, 1)")
                     .arg(QString::fromLatin1(id), QString::fromLatin1(first), QString::fromLatin1(last), aon)
                     .arg(determAoN)
                     .arg(determPerson));
        };
        row("anna", "Anna", "Aebi", aonOf(QStringLiteral("vd:home"), QStringLiteral("anna@home.example")), 0, 0);
        row("bert", "Bert", "Brun", aonOf(QStringLiteral("vd:work"), QStringLiteral("bert@old.example")), 1, 1);
        row("dora-gone", "Dora", "Dietz", aonOf(QStringLiteral("vd:home"), QStringLiteral("dora@gone.example")), 0, 1);
        StoredFormats::writeUserDefaultsIntValue(QStringLiteral("selectedMailingRunNr"), 7);
    }

    bool listSettled() const
    {
        return !box().loadThreadExecuting() && !box().mailingThreadExecuting()
               && !list().mailingReview().timerMailingLaunch() && !list().model().searchPending();
    }

    // Launches on the fixture and runs the review as the mailing window's
    // Continue does.
    void startReview(const QString &change = QString(), qsizetype contacts = 3)
    {
        writeFixture();
        launch(false);
        ASSERT_TRUE(waitFor([this, contacts] { return shownIds().size() == contacts && listSettled(); }));
        storeMailing();
        if (!change.isEmpty())
            exec(change);
        area().controlBack(QStringLiteral("mailingStarted"));
        ASSERT_TRUE(waitFor([this] { return box().mailingMode() && listSettled() && !shownIds().isEmpty(); }));
    }

    // The identifiers of the shown rows in list order; a not-found row as
    // "nf:" and its recipient's stored identifier.
    QStringList shownIds() const
    {
        QStringList ids;
        auto *contactList = dynamic_cast<ContactList *>(area().listData());
        if (!contactList)
            return ids;
        const ContactListModel &model = contactList->model();
        for (qsizetype k = 0; k < model.tableArrays().size(); ++k) {
            for (qsizetype r = 0; r < model.tableArrays().at(k).rows.size(); ++r) {
                const PersonObj *person = model.personOfShownRow(IndexPath::indexPathForRow(r, k));
                if (!person)
                    continue;
                if (model.tableArrays().at(k).section == 0)
                    ids.append(QStringLiteral("nf:") + (person->mailing() ? person->mailing()->personId() : QString()));
                else
                    ids.append(person->personId());
            }
        }
        return ids;
    }

    IndexPath rowOf(const QString &id) const
    {
        const QStringList ids = shownIds();
        const ShownList &shown = list().model().tableArrays();
        qsizetype n = 0;
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r, ++n)
                if (n < ids.size() && ids.at(n) == id)
                    return IndexPath::indexPathForRow(r, k);
        return IndexPath();
    }

    // The switch of a shown row, as the user sees it.
    RowSwitch *switchOf(const QString &id) const
    {
        IndexPath all;
        if (!list().model().personOfShownRow(rowOf(id), &all))
            return nullptr;
        for (RowSwitch *rowSwitch : area().tableView()->findChildren<RowSwitch *>())
            if (rowSwitch->isVisible() && rowSwitch->allSection() == all.section && rowSwitch->allRow() == all.row)
                return rowSwitch;
        return nullptr;
    }

    static QMessageBox *openBox()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        return nullptr;
    }

    // Answers the open question with its button.
    static void answer(int button)
    {
        QMessageBox *question = nullptr;
        ASSERT_TRUE(waitFor([&question] { return (question = openBox()) != nullptr; }));
        AlertSheet::pressButton(question, button);
        QApplication::processEvents();
    }

    QString cardHolding(const QString &text) const
    {
        QDirIterator it(contactsRoot, {QStringLiteral("*.vcf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text))
                return file.fileName();
        }
        return QString();
    }

    QStringList stored() const
    {
        return rows(QStringLiteral("select uidPerson, statePerson, determPerson from tableMailDet where nrrun=7 "
                                   "order by uidPerson"));
    }

    // Eve is in no group and no recipient yet.
    void writeEve() const
    {
        writeCard(QStringLiteral("default"), QStringLiteral("eve"),
                  {QStringLiteral("UID:eve"), QStringLiteral("FN:Eve Egli"), QStringLiteral("N:Egli;Eve;;;"),
                   QStringLiteral("EMAIL;type=INTERNET;type=WORK:eve@work.example")});
    }

    // Runs all on or all off as the confirmed header button does, and
    // answers whether the run succeeded.
    bool switchAll(bool on)
    {
        MailingReviewMode &review = list().mailingReview();
        QSignalSpy ended(&review, &MailingReviewMode::assignAllEnded);
        review.handleAssignAll(on);
        EXPECT_TRUE(waitFor([&ended] { return ended.count() == 1; }));
        return !ended.isEmpty() && ended.first().first().toBool();
    }

    // Every shown row has its switch drawn in the state.
    bool switchesShow(bool on) const
    {
        const QStringList ids = shownIds();
        return std::all_of(ids.cbegin(), ids.cend(), [this, on](const QString &id) {
            const RowSwitch *rowSwitch = switchOf(id);
            return rowSwitch && rowSwitch->isOn() == on;
        });
    }

    static int countCommit(void *commits)
    {
        ++*static_cast<int *>(commits);
        return 0;
    }

    static int refuseCommit(void *)
    {
        return 1;
    }

    DetailViewControllerImpl *paneFor(const QString &id)
    {
        list().showRecipient(id);
        return dynamic_cast<DetailViewControllerImpl *>(list().rightPane().detailViewController());
    }
};

} // namespace

TEST_F(ReviewModeTest, ReviewShowsNotFoundSectionAndFooterAndStoresEverySwitch)
{
    startReview();
    // Dora's card is gone: she heads the list in the not-found section;
    // Carl joined through the group.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("nf:dora-gone"), QStringLiteral("anna"), QStringLiteral("bert"),
                                       QStringLiteral("carl")}));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("anna|1|0"), QStringLiteral("bert|1|1"), QStringLiteral("carl|1|0"),
                                     QStringLiteral("dora-gone|9|1")}));
    EXPECT_TRUE(list().headerBar().isShown());
    EXPECT_TRUE(list().headerBar().textHeader()->text().contains(QStringLiteral("Club")));
    // Anna and Carl are usable; Bert's address is gone and Dora is not
    // found: two errors, not all of them not-found recipients.
    const AreaViewController::MailingFooter &footer = area().mailingFooter();
    ASSERT_TRUE(footer.view);
    EXPECT_TRUE(footer.view->isVisible());
    EXPECT_EQ(footer.textOk->text(), QStringLiteral("2 ") + loc("mailing-ok"));
    EXPECT_EQ(footer.textError->text(), QStringLiteral("2 ") + loc("mailing-email-nok"));
    EXPECT_TRUE(footer.continueButton->isEnabled());
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=7")), QStringList{"2|2"});

    // Carl switched off by his row's switch: stored at once; he stays the
    // user's choice since a group of the mailing holds him.
    // The rows' widgets come a turn after the shown list (slower under the
    // sanitizers): wait for them as for Dora's below.
    RowSwitch *carl = nullptr;
    ASSERT_TRUE(waitFor([&] { return listSettled() && (carl = switchOf(QStringLiteral("carl"))); }));
    ASSERT_TRUE(carl->isOn());
    QTest::mouseClick(carl, Qt::LeftButton, Qt::NoModifier, carl->rect().center());
    ASSERT_TRUE(waitFor([this] { return stored().contains(QStringLiteral("carl|0|1")); }));
    EXPECT_EQ(footer.textOk->text(), QStringLiteral("1 ") + loc("mailing-ok"));
    EXPECT_EQ(list().rightPane().displayingPerson(), QStringLiteral("carl")) << "the switched person is shown";

    // Dora's switch: off (0), on again (9, not found).
    for (const char *expected : {"dora-gone|0|1", "dora-gone|9|1"}) {
        // The rows are built again after each switch.
        RowSwitch *dora = nullptr;
        ASSERT_TRUE(waitFor([&] { return listSettled() && (dora = switchOf(QStringLiteral("nf:dora-gone"))); }));
        QTest::mouseClick(dora, Qt::LeftButton, Qt::NoModifier, dora->rect().center());
        EXPECT_TRUE(waitFor([this, expected] { return stored().contains(QString::fromLatin1(expected)); })) << expected;
    }

    // The row menu of a not-found recipient deletes it, once confirmed;
    // Cancel changes nothing.
    ASSERT_TRUE(waitFor([this] { return listSettled(); }));
    for (int button : {1, 0}) {
        const QList<QAction *> items = list().menuItemsForRow(rowOf(QStringLiteral("nf:dora-gone")));
        ASSERT_EQ(items.size(), 1);
        items.first()->trigger();
        answer(button);
        qDeleteAll(items);
        EXPECT_EQ(stored().contains(QStringLiteral("dora-gone|9|1")), button == 1);
    }
    ASSERT_TRUE(waitFor([this] { return listSettled() && !shownIds().contains(QStringLiteral("nf:dora-gone")); }));
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("anna"), QStringLiteral("bert"), QStringLiteral("carl")}));
    EXPECT_EQ(footer.textError->text(), QStringLiteral("1 ") + loc("mailing-email-nok"));

    // Done leaves mailing mode; nothing is pending.
    area().done();
    ASSERT_TRUE(waitFor([this] { return listSettled(); }));
    EXPECT_FALSE(box().mailingMode());
    EXPECT_FALSE(footer.view->isVisible());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("anna|1|0"), QStringLiteral("bert|1|1"), QStringLiteral("carl|0|1")}));
}

TEST_F(ReviewModeTest, DetailPaneCreatesAContactAndAddsAddressesAndTheListIsRebuilt)
{
    // Dora came through the group; the card made for her is in no group,
    // yet she stays a recipient.
    startReview(QStringLiteral("update tableMailDet set determPerson=0 where uidPerson='dora-gone'"));

    // Bert's stored address is gone from his card: "add to" appends it.
    DetailViewControllerImpl *pane = paneFor(QStringLiteral("bert"));
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->addToButton()->isVisibleTo(pane->view()));
    pane->buttonAddToPressed();
    answer(1); // Cancel writes nothing
    EXPECT_TRUE(cardHolding(QStringLiteral("bert@old.example")).isEmpty());
    pane->buttonAddToPressed();
    answer(0);
    answer(0); // the success message
    const QString bertCard = cardHolding(QStringLiteral("bert@old.example"));
    EXPECT_TRUE(bertCard.endsWith(QStringLiteral("/bert.vcf"))) << bertCard.toStdString();

    // Dora's "Create contact": a new card with her names and address, her
    // row moves to its identifier, and the rebuilt list shows her among the
    // contacts instead of the not-found section.
    ASSERT_TRUE(waitFor([this] { return listSettled(); }));
    ASSERT_TRUE(shownIds().contains(QStringLiteral("nf:dora-gone")));
    pane = paneFor(QStringLiteral("-1")); // her placeholder, the first not-found row
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->createButton()->isVisibleTo(pane->view()));
    pane->buttonCreatePressed();
    answer(0);
    answer(0);
    // The card is written once the answers were taken.
    ASSERT_TRUE(waitFor([this] { return !cardHolding(QStringLiteral("dora@gone.example")).isEmpty(); }));
    const QString doraCard = cardHolding(QStringLiteral("dora@gone.example"));
    QFile card(doraCard);
    ASSERT_TRUE(card.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(card.readAll()).contains(QStringLiteral("Dietz")));

    const QStringList dora = rows(QStringLiteral("select uidPerson, statePerson from tableMailDet where nrrun=7 "
                                                 "and firstName='Dora'"));
    ASSERT_EQ(dora.size(), 1);
    const QString doraId = dora.first().section(QLatin1Char('|'), 0, 0);
    EXPECT_NE(doraId, QStringLiteral("dora-gone"));
    EXPECT_EQ(dora.first().section(QLatin1Char('|'), 1), QStringLiteral("1"));
    EXPECT_TRUE(waitFor([this, doraId] {
        return listSettled() && box().mailingMode() && shownIds().contains(doraId);
    })) << "the new contact is listed: " << shownIds().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(shownIds().size(), 4) << "and the not-found section is empty";
    EXPECT_EQ(list().rightPane().displayingPerson(), doraId) << "and shown again after the rebuild";
    // Dora is usable now; Bert's added address is his again.
    EXPECT_EQ(area().mailingFooter().textOk->text(), QStringLiteral("4 ") + loc("mailing-ok"));
}

TEST_F(ReviewModeTest, AllOffThenAllOnSwitchesEveryShownRowInOneTransaction)
{
    writeEve();
    startReview(QString(), 4);
    ASSERT_EQ(shownIds(), (QStringList{QStringLiteral("nf:dora-gone"), QStringLiteral("anna"), QStringLiteral("bert"),
                                       QStringLiteral("carl"), QStringLiteral("eve")}));
    MailingReviewMode &review = list().mailingReview();
    AssignmentHeaderBar &header = list().headerBar();
    ASSERT_TRUE(header.buttonAllOff()->isVisibleTo(header.viewHeader()));
    // The caption survives the bar's layout.
    EXPECT_FALSE(header.textChangeAll()->text().isEmpty());
    int commits = 0;
    sqlite3_commit_hook(box().database(), countCommit, &commits);

    // All off through the header button and its question; the not-found
    // recipient goes to 0 as well, a group member stays the user's choice.
    QSignalSpy ended(&review, &MailingReviewMode::assignAllEnded);
    header.buttonAllOff()->click();
    answer(0);
    ASSERT_TRUE(waitFor([&ended] { return ended.count() == 1; }));
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(review.counterAssignedAll(), 4);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("anna|0|1"), QStringLiteral("bert|0|0"), QStringLiteral("carl|0|1"),
                                     QStringLiteral("dora-gone|0|1")}));
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=7")), QStringList{"0|0"});
    const AreaViewController::MailingFooter &footer = area().mailingFooter();
    EXPECT_EQ(footer.textOk->text(), QStringLiteral("0 ") + loc("mailing-ok"));
    EXPECT_TRUE(footer.textError->text().isEmpty());
    EXPECT_TRUE(waitFor([this] { return switchesShow(false); }));

    // All on; a second run asked for meanwhile is refused, and so is the
    // button's question: the rows are switched once. Eve becomes a
    // recipient, Dora is not found again.
    commits = 0;
    ended.clear();
    review.handleAssignAll(true);
    review.handleAssignAll(false);
    review.buttonOnOffPressed(false);
    EXPECT_FALSE(openBox()) << (openBox() ? (openBox()->text() + QLatin1Char('|') + openBox()->informativeText()).toStdString() : std::string());
    ASSERT_TRUE(waitFor([&ended] { return ended.count() == 1; }));
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(review.counterAssignedAll(), 5);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("anna|1|1"), QStringLiteral("bert|1|1"), QStringLiteral("carl|1|1"),
                                     QStringLiteral("dora-gone|9|1"), QStringLiteral("eve|1|1")}));
    EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=7")), QStringList{"3|2"});
    EXPECT_EQ(footer.textOk->text(), QStringLiteral("3 ") + loc("mailing-ok"));
    EXPECT_EQ(footer.textError->text(), QStringLiteral("2 ") + loc("mailing-email-nok"));
    EXPECT_TRUE(waitFor([this] { return switchesShow(true); }));

    // Everything is on already: nothing to write.
    commits = 0;
    EXPECT_TRUE(switchAll(true));
    EXPECT_EQ(review.counterAssignedAll(), 0);
    EXPECT_EQ(commits, 0);
    sqlite3_commit_hook(box().database(), nullptr, nullptr);
    EXPECT_FALSE(box().assignAllMode());
    EXPECT_EQ(box().transactionCounter(), 0);
}

TEST_F(ReviewModeTest, AllOffThatCannotBeStoredIsReportedAndWrittenByTheNextRun)
{
    // Another program holding the write lock, a database that takes no
    // writes, and a commit that fails after every statement succeeded.
    struct Case
    {
        const char *name;
        std::function<void(sqlite3 *)> block;
        std::function<void(sqlite3 *)> release;
    };
    sqlite3 *locker = nullptr;
    const QList<Case> cases = {
        {"write lock of a second connection",
         [&locker](sqlite3 *) {
             sqlite3_open(Database::filePath().toUtf8().constData(), &locker);
             ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&locker](sqlite3 *) {
             sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(locker);
         }},
        {"read-only database", [](sqlite3 *db) { sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr); },
         [](sqlite3 *db) { sqlite3_exec(db, "PRAGMA query_only=0", nullptr, nullptr, nullptr); }},
        {"commit refused", [](sqlite3 *db) { sqlite3_commit_hook(db, refuseCommit, nullptr); },
         [](sqlite3 *db) { sqlite3_commit_hook(db, nullptr, nullptr); }},
    };
    startReview();
    box().setBusyTimeout(100);
    QStringList alerts;
    box().setAlertPresenter([&alerts](const QString &, const QString &message, KitAlertDelegate *, const QString &,
                                      const QStringList &) { alerts.append(message); });
    const QStringList allOff{QStringLiteral("anna|0|1"), QStringLiteral("bert|0|0"), QStringLiteral("carl|0|1"),
                             QStringLiteral("dora-gone|0|1")};
    MailingReviewMode &review = list().mailingReview();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(switchAll(true));
        const QStringList before = stored();
        c.block(box().database());
        EXPECT_FALSE(switchAll(false));
        // Nothing is claimed as stored, and the user is told.
        EXPECT_EQ(review.counterAssignedAll(), 0);
        EXPECT_EQ(list().progressPanel().progressFailureText(),
                  QStringLiteral("%1 (%2 0)").arg(loc("Failed!"), loc("area-modified")));
        EXPECT_EQ(alerts, QStringList{loc("mailing-store-failed")});
        alerts.clear();
        c.release(box().database());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(box().transactionCounter(), 0);

        // The rows show off and stay marked: the next all off writes them.
        EXPECT_TRUE(switchAll(false));
        EXPECT_EQ(stored(), allOff);
        EXPECT_EQ(rows(QStringLiteral("select nrok, nrerror from tableMailing where nrrun=7")), QStringList{"0|0"});
        EXPECT_TRUE(alerts.isEmpty());
    }
}

TEST_F(ReviewModeTest, MembershipsSavedFromTheDetailPaneShowInIt)
{
    startReview();
    QPointer<DetailViewControllerImpl> pane = paneFor(QStringLiteral("bert"));
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->groupsLabel());
    EXPECT_FALSE(pane->groupsLabel()->text().contains(QStringLiteral("Club")));

    pane->buttonGroupDetailPressed();
    auto *groups = static_cast<GroupsWindowControllerImpl *>(box().groupsWindowController());
    ASSERT_TRUE(groups && groups->groupsViewController());
    groups->groupsToolBarController()->buttonRight()->click();
    GroupsViewControllerImpl *editor = groups->groupsViewController();
    ASSERT_TRUE(editor->editMode());
    IndexPath club;
    for (qint64 s = 0; s < editor->model().numberOfSections(); ++s)
        for (qint64 r = 0; r < editor->model().numberOfRowsInSection(s); ++r)
            if (const GroupsModel::Row *row = editor->model().rowAt(s, r); row && row->group.groupName() == "Club")
                club = IndexPath::indexPathForRow(r, s);
    ASSERT_FALSE(club.isNull());
    editor->tableView()->layoutIfNeeded();
    editor->tableView()->userSelectedRowAtIndexPath(club);
    groups->groupsToolBarController()->buttonRight()->click();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(cardHolding(QStringLiteral("urn:uuid:bert")).endsWith(QStringLiteral("/club.vcf")));
    // The pane that shows Bert now (the same one, unless the list made it
    // anew) names the group.
    auto *shown = dynamic_cast<DetailViewControllerImpl *>(list().rightPane().detailViewController());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->groupsLabel()->text().contains(QStringLiteral("Club"))) << shown->groupsLabel()->text().toStdString();
}
