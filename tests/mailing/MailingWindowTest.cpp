#include "MailingFixture.h"
#include "WaitFor.h"

#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingWindowControllerImpl.h"
#include "mailing/RecipientsTab.h"
#include "mailing/TableNamesController.h"
#include "mailing/TableRecipientsController.h"
#include "ui/AlertSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

using vendaro::test::waitFor;

class MailingWindowTest : public MailingFixture
{
protected:
    void TearDown() override
    {
        if (controller)
            delete controller.data();
        QApplication::processEvents();
        MailingFixture::TearDown();
    }

    MailingWindowControllerImpl *open(qint64 tab)
    {
        controller = MailingWindowControllerImpl::openWithTab(box.get(), tab);
        waitFor([] { return false; }, 50);
        return controller;
    }

    QMessageBox *sheet() const
    {
        if (!controller || !controller->window())
            return nullptr;
        for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    static qint64 selectedRun() { return StoredFormats::getUserDefaultsInt(QStringLiteral("selectedMailingRunNr")); }

    QPointer<MailingWindowControllerImpl> controller;
};

TEST_F(MailingWindowTest, AnEmptyTableGivesOneSelectedMailingNamedAfterTheProduct)
{
    open(1);
    TableNamesController *names = controller->tableNamesController();
    ASSERT_TRUE(waitFor([&] { return selectedRun() == 1; }));
    EXPECT_FALSE(names->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select nrrun, txname, nrtype, photosize from tableMailing")),
              QStringList({QStringLiteral("1|Vendaro|2|100")}));
    EXPECT_EQ(controller->tableMailingObj().name(), QStringLiteral("Vendaro"));
    EXPECT_TRUE(names->removeButton()->isEnabled());
    EXPECT_TRUE(controller->buttonContinue()->isEnabled());
}

TEST_F(MailingWindowTest, CancelWhileNamingANewMailingRemovesItUnlessItIsTheOnlyOne)
{
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, nrok) values "
                        "(7, 'It''s stored', '2020-01-01 10:00:00 +0000', 0)"));
    open(1);
    TableNamesController *names = controller->tableNamesController();
    names->addRow();
    ASSERT_TRUE(waitFor([&] { return names->isEditing(); }));
    EXPECT_EQ(names->mailings().size(), 2);
    controller->cancel();
    EXPECT_EQ(names->mailings().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select nrrun from tableMailing")), QStringList({QStringLiteral("7")}));
    ASSERT_TRUE(controller->window()->isVisible()) << "Cancel while naming keeps the window";

    // The only mailing stays, under the localised "name".
    names->executeDeleteRow(0);
    EXPECT_EQ(selectedRun(), -1);
    EXPECT_FALSE(names->removeButton()->isEnabled());
    names->addRow();
    ASSERT_TRUE(waitFor([&] { return names->isEditing(); }));
    controller->cancel();
    ASSERT_EQ(names->mailings().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select nrrun, txname from tableMailing")),
              QStringList({QStringLiteral("1|") + GlobalLoc::localized(QStringLiteral("name"))}));
}

TEST_F(MailingWindowTest, RenamingBindsTheNameAndDeletingAsksOnlyWhenThereAreRecipients)
{
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, nrok) values "
                        "(1, 'Old', '2020-01-01 10:00:00 +0100', 0), (2, 'With', '2020-01-01 09:30:00 +0000', 3);"
                        "insert into tableMailDet (nrrun, uidPerson, aon, statePerson) values (2, 'p', '', 1)"));
    open(1);
    TableNamesController *names = controller->tableNamesController();
    // 09:30 UTC is later than 10:00 at +0100: the parsed times order the list.
    ASSERT_EQ(names->mailings().size(), 2);
    EXPECT_EQ(names->mailings().first().name(), QStringLiteral("With"));

    names->tableView()->item(1, 0)->setText(QStringLiteral("O'Neil's list"));
    EXPECT_EQ(rows(QStringLiteral("select txname from tableMailing where nrrun=1")),
              QStringList({QStringLiteral("O'Neil's list")}));
    names->tableView()->item(1, 0)->setText(QString());
    EXPECT_EQ(rows(QStringLiteral("select txname from tableMailing where nrrun=1")),
              QStringList({GlobalLoc::localized(QStringLiteral("name"))}));

    names->selectRow(0);
    names->deleteRow(true);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    AlertSheet::pressButton(sheet(), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tableMailing")), QStringList({QStringLiteral("2")}));
    names->selectRow(0);
    names->deleteRow(true);
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    AlertSheet::pressButton(sheet(), 0);
    EXPECT_EQ(rows(QStringLiteral("select nrrun from tableMailing")), QStringList({QStringLiteral("1")}));
    EXPECT_TRUE(rows(QStringLiteral("select * from tableMailDet")).isEmpty());

    names->selectRow(0);
    names->deleteRow(true);
    EXPECT_EQ(sheet(), nullptr) << "no recipients, no question";
    EXPECT_TRUE(rows(QStringLiteral("select * from tableMailing")).isEmpty());
}

TEST_F(MailingWindowTest, RecipientsTabSplitsTwentyFiveRecipientsIntoThreeEmailsAndCopiesAPage)
{
    exec(QStringLiteral("insert into tableMailing (nrrun, txname, txtimestamp, split) values "
                        "(3, 'Club', '2020-01-01 10:00:00 +0000', '1/10')"));
    for (int i = 0; i < 25; ++i) {
        MailingAonObj entry;
        entry.setValue(QStringLiteral("m%1@x.org").arg(i, 2, 10, QLatin1Char('0')));
        exec(QStringLiteral("insert into tableMailDet (nrrun, uidPerson, aon, statePerson) values (3, 'p%1', '%2', 1)")
                 .arg(i)
                 .arg(MailingFormats::aonString({entry})));
    }
    StoredFormats::writeUserDefaultsIntValue(QStringLiteral("selectedMailingRunNr"), 3);
    open(4);
    ASSERT_TRUE(waitFor([&] { return controller->tabCurrent() == QLatin1String("tab4"); }));
    RecipientsTab *tab = controller->recipientsTab();
    EXPECT_EQ(tab->numberOfEmails(), 3);
    EXPECT_EQ(tab->maxSlider()->value(), 25);
    EXPECT_EQ(tab->maxText()->text(), QStringLiteral("10"));
    EXPECT_EQ(tab->pageText()->text(), QStringLiteral("1/3"));
    EXPECT_EQ(tab->table()->tableView()->rowCount(), 10);

    tab->nextPageButton()->click();
    EXPECT_EQ(tab->pageText()->text(), QStringLiteral("2/3"));
    tab->buttonCopyPressed();
    QStringList expected;
    for (int i = 10; i < 20; ++i)
        expected.append(QStringLiteral("m%1@x.org").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(QStringLiteral(", ")));
    tab->nextPageButton()->click();
    EXPECT_EQ(tab->table()->tableView()->rowCount(), 5);

    // The slider's step 15 is stored with the split.
    tab->maxSlider()->setValue(50);
    EXPECT_EQ(tab->maxText()->text(), QStringLiteral("15"));
    EXPECT_EQ(tab->numberOfEmails(), 2);
    EXPECT_EQ(rows(QStringLiteral("select split from tableMailing where nrrun=3")), QStringList({QStringLiteral("1/15")}));
    tab->splitSwitch()->setChecked(false);
    EXPECT_EQ(tab->numberOfEmails(), 1);
    EXPECT_EQ(rows(QStringLiteral("select split from tableMailing where nrrun=3")), QStringList({QStringLiteral("0/15")}));
}
