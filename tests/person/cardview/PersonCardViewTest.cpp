/*
 * Drives the person card against real card files: contacts are opened, edited through their
 * widgets and saved, cancelled or deleted. The results are read from four places: the person in
 * memory, the file on disk, the alerts and the calls recorded by the list delegate. Failures are
 * provoked by making a folder read-only or removing a file, and then the edits must survive. After
 * such a change the store is told to rescan, except in the one test that waits for it to notice an
 * outside change. Rows are scrolled into view before their editors are used, and the event loop is
 * turned after actions that finish later.
 */
#include "../support/PersonCardFixture.h"
#include "../support/PersonTestSupport.h"

#include "contactstore/ContactStore.h"
#include "contactstore/StoreLabels.h"
#include "foundation/Defaults.h"
#include "foundation/ShownText.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "kit/KitHostView.h"
#include "kit/KitSwitch.h"
#include "kit/KitWindow.h"
#include "kit/KitTextField.h"
#include "controls/ListView.h"
#include "list/RightPaneSlot.h"
#include "person/NotesWindowController.h"
#include "person/PersonCardController.h"
#include "controls/SuggestionWindowController.h"
#include "person/PersonCardSuggestions.h"
#include "person/PersonCardTable.h"
#include "person/PersonDateEditor.h"
#include "controls/SCTextFieldResponder.h"
#include "controls/SCTextViewCP.h"
#include "EventLoop.h"
#include "WaitFor.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

using S = PersonCardSections;
const QString defaultFolder = QStringLiteral("default");
const QString archiveFolder = QStringLiteral("archive");

class PersonCardViewTest : public PersonCardFixture
{
protected:
    PersonCardController &karl(qint64 mode = S::Browse)
    {
        return openCard(listPerson(QStringLiteral("karl-berger-0002"), defaultFolder), mode);
    }
    // Takes the section first, the reverse of indexPathForRow(). Both numbers have the same type,
    // so swapped arguments compile without a word.
    IndexPath row(qint64 section, qint64 r) { return IndexPath::indexPathForRow(r, section); }
    // Adds to what the field holds, so callers clear it first when they want to replace the text.
    // An empty text sends no keys and leaves only the focus change and the event loop turn.
    void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
        vendaro::test::spin(10);
    }
    // Passes null through, and also gives null when the field contains no line edit, so one check
    // on the result covers both cases.
    QWidget *lineEditOf(KitTextField *field) { return field ? field->findChild<QLineEdit *>() : nullptr; }
    // The row brought into view, so that its cell and editors exist.
    void show(PersonCardController &c, const IndexPath &path)
    {
        c.table().tableView()->scrollToRowAtIndexPath(path, ListView::ScrollPositionNone, false);
        c.table().tableView()->layoutIfNeeded();
    }
    KitTextField *fieldAt(PersonCardController &c, const IndexPath &path)
    {
        show(c, path);
        return c.table().textFieldForIndexPath(path);
    }
    // The card in edit mode, with the label field of its first phone in view.
    SCTextFieldResponder *editFirstPhoneLabel(PersonCardController &c)
    {
        c.buttonEditPressed();
        vendaro::test::spin(20);
        // The path is built after the switch, so that it uses the section number of edit mode.
        const IndexPath firstPhone = row(c.state().sections.sectionPhone, 0);
        show(c, firstPhone);
        return c.table().suggestionTvForIndexPath(firstPhone);
    }
};

TEST_F(PersonCardViewTest, BrowseShowsEveryDateAndEditShowsTheBlocks)
{
    PersonCardController &c = karl();
    const S &s = c.state().sections;
    ListView *table = c.table().tableView();
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionDates), 13);
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionPhone), 2);
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionAddress), 1);
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionSocial), 1);
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionIM), 1);
    EXPECT_FALSE(c.buttonEdit()->isHidden());
    EXPECT_FALSE(c.buttonView()->isHidden());
    EXPECT_TRUE(c.buttonSave()->isHidden());

    c.buttonEdit()->click();
    vendaro::test::spin(20);
    EXPECT_EQ(c.parmMode(), S::Edit);
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(list.calls.contains(QStringLiteral("mode 2")));
    // The birthday and nine further dates get blocks; no add row is left.
    for (qint64 block = 0; block < S::dateBlockCount; ++block)
        EXPECT_EQ(s.rowDateAdd[block], -1) << block;
    // The same two phones take one row more than in browse mode.
    EXPECT_EQ(table->numberOfRowsInSection(s.sectionPhone), 3);
    EXPECT_FALSE(c.buttonDelete()->isHidden());
    // Entering edit mode is not a change in itself, so Save waits for the first edit.
    EXPECT_FALSE(c.buttonSave()->isEnabled());
    // The first name field takes the keyboard.
    QTRY_VERIFY(c.table().focusedControl() == PersonCardFocus::Control::name(s, s.rowNameFirst));
    ASSERT_NE(c.table().datePickerOfBlock(0), nullptr);
    EXPECT_TRUE(c.table().datePickerOfBlock(0)->withYear());
}

TEST_F(PersonCardViewTest, EditingAPhoneLabelSavesOnlyThatEntry)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder), S::Browse);
    const QByteArray before = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    SCTextFieldResponder *label = editFirstPhoneLabel(c);
    ASSERT_NE(label, nullptr);
    const S &s = c.state().sections;
    label->clear();
    type(label, QStringLiteral("Work"));
    // The typed word is recognised as one of the store's own labels and stored as that constant,
    // not as custom text.
    EXPECT_EQ(c.state().personObj.arrayPhone().at(0).label(), StoreLabels::Work);
    EXPECT_TRUE(c.buttonSave()->isEnabled());
    // The year-less birthday is edited by day and month with its switch on.
    show(c, row(s.sectionDate[0], 1));
    ASSERT_NE(c.table().datePickerOfBlock(0), nullptr);
    EXPECT_FALSE(c.table().datePickerOfBlock(0)->withYear());
    ASSERT_NE(c.table().withoutYearSwitchOfBlock(0), nullptr);
    EXPECT_TRUE(c.table().withoutYearSwitchOfBlock(0)->isOn());

    c.buttonSave()->click();
    vendaro::test::spin(20);
    EXPECT_EQ(c.parmMode(), S::Browse);
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(list.calls.contains(QStringLiteral("load")));
    const QByteArray after = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    EXPECT_NE(after, before);
    // The custom label's line must leave the file, since the entry now has a built-in label.
    EXPECT_FALSE(after.contains("item1.X-ABLabel:Office"));
    // This is the vCard form of 12 April without a year. Bringing the birthday's editor into view
    // and saving another field must not give the date a year.
    EXPECT_TRUE(after.contains("BDAY:--0412"));
    EXPECT_TRUE(alerts.isEmpty());
}

// A sync tool changes the shown contact's phone: the browse card shows the
// new number without the contact being selected again, and a later edit of
// that phone's label keeps it.
TEST_F(PersonCardViewTest, TheCardFollowsAnOutsideChangeAndItsSaveKeepsIt)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder), S::Browse);
    const QString path = cardPath(defaultFolder, QStringLiteral("anna-weber.vcf"));
    QByteArray outside = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    // If the fixture's number were not in the file, replace() would change nothing and the wait
    // below would time out, so the test cannot pass by accident.
    outside.replace("item1.TEL;type=pref:+49 30 1234567", "item1.TEL;type=pref:+49 30 9999999");
    // The new content goes to a second file in the same folder, which is then renamed over the
    // card, so the store cannot read a half-written one. std::rename() replaces an existing file
    // here, which QFile::rename() refuses to do.
    QFile temp(path + QStringLiteral(".sed"));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.write(outside);
    temp.close();
    ASSERT_EQ(std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()), 0);

    // There is no rescan() here: the change has to reach the card through the store's own
    // watching. value(0) gives a default entry for an empty list, where at(0) would be invalid.
    ASSERT_TRUE(vendaro::test::waitFor(
        [&c] { return c.state().personObj.arrayPhone().value(0).value() == QStringLiteral("+49 30 9999999"); }));
    EXPECT_EQ(c.table().tableView()->numberOfRowsInSection(c.state().sections.sectionPhone), 3);

    SCTextFieldResponder *label = editFirstPhoneLabel(c);
    ASSERT_NE(label, nullptr);
    label->clear();
    type(label, QStringLiteral("Work"));
    c.buttonSave()->click();
    vendaro::test::spin(20);
    const QByteArray after = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    EXPECT_TRUE(after.contains("+49 30 9999999"));
    // Together with the line before, this shows that the save started from the outside change and
    // did not write back the number first loaded.
    EXPECT_FALSE(after.contains("+49 30 1234567"));
    EXPECT_FALSE(after.contains("X-ABLabel:Office"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PersonCardViewTest, AFailedSaveKeepsEditModeTheEditsAndTheFile)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("otto-kraus-0003"), archiveFolder), S::Browse);
    // The folder turns read-only only after the card has been opened, so the card was loaded from
    // a writable book.
    setReadOnly(archiveFolder, true);
    box->cnContactStore()->rescan();
    const QByteArray before = cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf"));
    c.buttonEditPressed();
    vendaro::test::spin(20);
    const S &s = c.state().sections;
    KitTextField *phone = fieldAt(c, row(s.sectionPhone, 0));
    ASSERT_NE(phone, nullptr);
    // The key lands at the end of the number: +43 1 234567 becomes +43 1 2345679, the value looked
    // for in the person and later in the file.
    type(lineEditOf(phone), QStringLiteral("9"));
    c.buttonSave()->click();
    vendaro::test::spin(20);

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Vendaro|Failed Error = ")) ||
                alerts.first().contains(QStringLiteral("Failed Error = ")));
    EXPECT_EQ(c.parmMode(), S::Edit);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(c.state().personObj.arrayPhone().at(0).value(), QStringLiteral("+43 1 2345679"));
    EXPECT_TRUE(c.buttonSave()->isEnabled());
    // The bytes are compared whole, so even a partly written or reformatted file would be noticed.
    EXPECT_EQ(cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf")), before);
    EXPECT_FALSE(list.calls.contains(QStringLiteral("load")));

    // Leaving the card with the failed edits is refused as well.
    EXPECT_FALSE(c.finishEditing());
    // finishEditing() tried the save again, which brought the second alert. Its false tells the
    // caller that the card has to stay.
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_TRUE(box->isEditing());

    // Once the folder takes changes again the same edits are saved.
    setReadOnly(archiveFolder, false);
    box->cnContactStore()->rescan();
    // The true result comes from the edits kept since the first failure; nothing has been typed
    // again in between.
    EXPECT_TRUE(c.finishEditing());
    EXPECT_TRUE(cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf")).contains("+43 1 2345679"));
    EXPECT_FALSE(box->isEditing());
}

TEST_F(PersonCardViewTest, AContactGoneBeforeTheSaveIsReportedAndTheEditsStay)
{
    PersonCardController &c = karl(S::Edit);
    const S &s = c.state().sections;
    KitTextField *nick = c.table().textFieldForIndexPath(row(s.sectionName, s.rowNameNickname));
    ASSERT_NE(nick, nullptr);
    type(lineEditOf(nick), QStringLiteral("Charly"));
    // The file goes after the card has loaded it, so the contact is still complete in memory and
    // only the save finds it missing.
    ASSERT_TRUE(QFile::remove(cardPath(defaultFolder, QStringLiteral("karl-berger.vcf"))));
    box->cnContactStore()->rescan();
    c.buttonSavePressed();
    // No event loop turn comes before this check, so the alert has to be raised within the call
    // itself.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("no longer exists")));
    EXPECT_EQ(c.parmMode(), S::Edit);
    EXPECT_EQ(c.state().personObj.names().nickname(), QStringLiteral("Charly"));
}

TEST_F(PersonCardViewTest, DeleteRemovesTheFileOrKeepsEverythingWhenItFails)
{
    {
        PersonCardController &c = openCard(listPerson(QStringLiteral("otto-kraus-0003"), archiveFolder), S::Edit);
        setReadOnly(archiveFolder, true);
        box->cnContactStore()->rescan();
        const S &s = c.state().sections;
        KitTextField *first = c.table().textFieldForIndexPath(row(s.sectionName, s.rowNameFirst));
        ASSERT_NE(first, nullptr);
        // The unsaved letter is there to show that a failed delete keeps pending edits as well as
        // the file.
        type(lineEditOf(first), QStringLiteral("x"));
        c.buttonDelete()->click();
        ASSERT_TRUE(answerSheet(QStringLiteral("Delete")));
        EXPECT_EQ(alerts.size(), 1);
        EXPECT_EQ(c.parmMode(), S::Edit);
        EXPECT_EQ(c.state().personObj.names().firstName(), QStringLiteral("Ottox"));
        EXPECT_TRUE(QFile::exists(cardPath(archiveFolder, QStringLiteral("otto-kraus.vcf"))));
        EXPECT_FALSE(list.calls.contains(QStringLiteral("remove")));
        // The folder is made writable and the edit cancelled before the second half, which would
        // otherwise start with a card still in edit mode.
        setReadOnly(archiveFolder, false);
        box->cnContactStore()->rescan();
        card->buttonCancelPressed();
    }
    PersonCardController &c = karl(S::Edit);
    c.buttonDelete()->click();
    ASSERT_TRUE(answerSheet(QStringLiteral("Delete")));
    EXPECT_FALSE(QFile::exists(cardPath(defaultFolder, QStringLiteral("karl-berger.vcf"))));
    EXPECT_TRUE(list.calls.contains(QStringLiteral("remove")));
    EXPECT_TRUE(list.calls.contains(QStringLiteral("load")));
    EXPECT_FALSE(box->isEditing());
}

TEST_F(PersonCardViewTest, NewContactWaitsForANameAndIsCreated)
{
    PersonObj fresh;
    fresh.setNrType(1);
    fresh.setBirthday(DateObj());
    fresh.setPersonId(QStringLiteral("5B9D3B0A-6F1E-4E0C-9A51-2C3D4E5F6A7B"));
    PersonCardController &c = openCard(fresh, S::New);
    EXPECT_EQ(c.buttonDelete(), nullptr);
    EXPECT_TRUE(box->isPersonViewNew());
    EXPECT_FALSE(c.buttonSave()->isEnabled());
    const S &s = c.state().sections;
    // No birthday: block 0 is an add row, and so is the first further date.
    EXPECT_EQ(s.rowDateAdd[0], 0);
    // A number from 0 up is the place of the add row within its block. The value -1, seen above
    // for filled blocks, means that the block has no add row.
    EXPECT_EQ(s.rowDateAdd[1], 0);
    KitTextField *last = c.table().textFieldForIndexPath(row(s.sectionName, s.rowNameLast));
    ASSERT_NE(last, nullptr);
    type(lineEditOf(last), QStringLiteral("Neumann"));
    EXPECT_TRUE(c.buttonSave()->isEnabled());
    // Creates the empty entry first; row 0 of the section is then its text field.
    c.table().addEntry(s.sectionEmail);
    KitTextField *email = fieldAt(c, row(s.sectionEmail, 0));
    ASSERT_NE(email, nullptr);
    type(lineEditOf(email), QStringLiteral("n@example.org"));
    c.buttonSave()->click();
    vendaro::test::spin(20);
    EXPECT_EQ(c.parmMode(), S::Browse);
    EXPECT_FALSE(box->isPersonViewNew());
    // The id is read back after the save. The message to the list and the lookup in the store must
    // both agree with it.
    const QString id = c.state().personObj.personId();
    EXPECT_TRUE(list.calls.contains(QStringLiteral("displaying 1£§-") + id));
    const std::optional<StoreContact> created = box->cnContactStore()->unifiedContactWithIdentifier(id, allContactKeysMask());
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->familyName(), QStringLiteral("Neumann"));
    EXPECT_EQ(created->emailAddresses().size(), 1);
}

TEST_F(PersonCardViewTest, CancellingANewContactDropsIt)
{
    PersonObj fresh;
    fresh.setNrType(1);
    fresh.setPersonId(QStringLiteral("1A2B3C4D-0000-0000-0000-000000000001"));
    PersonCardController &c = openCard(fresh, S::New);
    c.buttonCancel()->click();
    // Cancelling a new contact sends the list the same call as a finished delete, because there is
    // no stored version to return to.
    EXPECT_TRUE(list.calls.contains(QStringLiteral("remove")));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(box->isPersonViewNew());
}

TEST_F(PersonCardViewTest, CancelRestoresTheBaselineAndWmBrowseZeroReturnsToTheSheet)
{
    PersonCardController &c = karl(S::Edit);
    // A copy, not a reference, so that it keeps the values from before the edits.
    const PersonObj before = c.state().personObj;
    const S &s = c.state().sections;
    QWidget *phone = lineEditOf(fieldAt(c, row(s.sectionPhone, 0)));
    ASSERT_NE(phone, nullptr);
    // This line and the next two make different kinds of change: a longer value, a removed entry
    // and a call to add a date. Cancel has to take back all of them.
    type(phone, QStringLiteral("77"));
    c.table().deleteRow(row(s.sectionEmail, 0));
    c.table().addDate(0);
    EXPECT_TRUE(c.hasModifications());
    // Set before the click because Cancel acts on it: with 0 the list is told to switch panes.
    Defaults::setInteger(QStringLiteral("wm-browse"), 0);
    c.buttonCancel()->click();
    EXPECT_FALSE(c.hasModifications());
    EXPECT_EQ(c.state().personObj.arrayPhone(), before.arrayPhone());
    EXPECT_EQ(c.state().personObj.arrayEmail(), before.arrayEmail());
    EXPECT_EQ(c.state().personObj.birthday()->dateString10(), before.birthday()->dateString10());
    EXPECT_TRUE(list.calls.contains(QStringLiteral("switch ad")));
}

TEST_F(PersonCardViewTest, ContactNotLoadedRefusesEditUntilItCanBeRead)
{
    const QString file = cardPath(defaultFolder, QStringLiteral("ben-fischer.vcf"));
    const QByteArray bytes = cardBytes(defaultFolder, QStringLiteral("ben-fischer.vcf"));
    // The person is fetched while the file still exists; the card is then opened for a contact
    // that the store can no longer read.
    PersonObj ben = listPerson(QStringLiteral("ben-fischer-4"), defaultFolder);
    ASSERT_TRUE(QFile::remove(file));
    box->cnContactStore()->rescan();
    PersonCardController &c = openCard(ben, S::Browse);
    EXPECT_FALSE(c.listsLoaded());
    c.buttonEditPressed();
    ASSERT_EQ(alerts.size(), 1);
    // The refusal leaves the card in browse mode, so lists that were never read cannot be edited
    // or saved.
    EXPECT_EQ(c.parmMode(), S::Browse);

    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    box->cnContactStore()->rescan();
    // The same card is used again without being reopened, so this press has to load the lists
    // itself before it enters edit mode.
    c.buttonEditPressed();
    EXPECT_EQ(c.parmMode(), S::Edit);
    EXPECT_TRUE(c.listsLoaded());
    EXPECT_EQ(c.state().personObj.arrayPhone().size(), 1);
    // The loaded lists are the baseline, not a change.
    EXPECT_FALSE(c.hasModifications());
}

TEST_F(PersonCardViewTest, NotesEditorWritesTheNoteAtOnce)
{
    PersonCardController &c = karl(S::Edit);
    const S &s = c.state().sections;
    c.table().tableViewDidSelectRowAtIndexPath(c.table().tableView(), row(s.sectionNotes, 0));
    NotesWindowController *editor = c.notesWindowController();
    ASSERT_NE(editor, nullptr);
    // The box holds the editor's window only while it is open; it must be back to null after the
    // save, or it would point to a closed window.
    EXPECT_EQ(box->notesWindow(), editor->window());
    editor->textView()->setPlainText(QStringLiteral("  New note  "));
    editor->saveButton()->click();
    vendaro::test::spin(20);
    EXPECT_EQ(c.notesWindowController(), nullptr);
    EXPECT_EQ(box->notesWindow(), nullptr);
    // The spaces around the typed text are trimmed before the note is stored.
    EXPECT_EQ(c.state().personObj.notes(), QStringLiteral("New note"));
    // The note is already in the file and counts as part of the baseline, so the card's own Save
    // has nothing left to write.
    EXPECT_FALSE(c.hasModifications());
    EXPECT_TRUE(cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf")).contains("NOTE:New note"));

    // Leaving the card with the editor open keeps its pending text.
    c.table().tableViewDidSelectRowAtIndexPath(c.table().tableView(), row(s.sectionNotes, 0));
    ASSERT_NE(c.notesWindowController(), nullptr);
    c.notesWindowController()->textView()->setPlainText(QStringLiteral("Last words"));
    // finishEditing() covers the open editor too: it stores the text that was never saved there
    // and closes the window.
    EXPECT_TRUE(c.finishEditing());
    EXPECT_EQ(c.notesWindowController(), nullptr);
    EXPECT_TRUE(cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf")).contains("NOTE:Last words"));
}

TEST_F(PersonCardViewTest, SwitchingADateToNoYearAndBackKeepsItsYear)
{
    PersonCardController &c = karl(S::Edit);
    KitSwitch *noYear = c.table().withoutYearSwitchOfBlock(0);
    ASSERT_NE(noYear, nullptr);
    EXPECT_FALSE(noYear->isOn());
    noYear->sendActionsForControlEvents(KitControl::TouchDown);
    vendaro::test::spin(20);
    // Without a year the date keeps its month and day and carries 8888 in the year's place:
    // 1920-03-15 becomes 8888-03-15.
    EXPECT_EQ(c.state().personObj.birthday()->dateString10(), QStringLiteral("8888-03-15"));
    ASSERT_NE(c.table().datePickerOfBlock(0), nullptr);
    EXPECT_FALSE(c.table().datePickerOfBlock(0)->withYear());
    // The switch is asked for again instead of using noYear, so the test does not depend on the
    // old widget surviving the first change.
    c.table().withoutYearSwitchOfBlock(0)->sendActionsForControlEvents(KitControl::TouchDown);
    vendaro::test::spin(20);
    // The string held 8888 in the meantime, so 1920 has to be remembered elsewhere. Since the date
    // is back to its old value, nothing counts as modified.
    EXPECT_EQ(c.state().personObj.birthday()->dateString10(), QStringLiteral("1920-03-15"));
    EXPECT_FALSE(c.hasModifications());
}

TEST_F(PersonCardViewTest, ChosenPhotoIsAChangeUntilRemovedAgain)
{
    // The picture is deliberately not square, so the 128 by 128 result below shows that it is
    // brought to a fixed size.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    PersonCardController &c = karl(S::Edit);
    c.setImagePhotoForContact(png);
    EXPECT_EQ(c.state().personObj.profilePhoto(), 1);
    EXPECT_EQ(c.state().personObj.photo().size(), QSize(128, 128));
    EXPECT_TRUE(c.state().hasPhotoChanged);
    EXPECT_TRUE(c.buttonSave()->isEnabled());
    // Removed again while the stored contact has no photo: nothing to save.
    c.setImagePhotoForContact({});
    // Empty data removes the photo. The changed flag falls back to false because the result
    // matches the stored contact; a flag merely set on each call would stay true.
    EXPECT_EQ(c.state().personObj.profilePhoto(), 0);
    EXPECT_FALSE(c.state().hasPhotoChanged);
    EXPECT_FALSE(c.buttonSave()->isEnabled());

    // A new contact takes the photo with its creation, not as a change.
    PersonObj fresh;
    fresh.setNrType(1);
    fresh.setPersonId(QStringLiteral("1A2B3C4D-0000-0000-0000-000000000002"));
    PersonCardController &n = openCard(fresh, S::New);
    n.setImagePhotoForContact(png);
    EXPECT_FALSE(n.state().hasPhotoChanged);
    EXPECT_EQ(n.state().personObj.profilePhoto(), 1);
}

TEST_F(PersonCardViewTest, NoteRefreshStopsAfterSixSecondsAlsoWhenTheContactCannotBeRead)
{
    PersonObj gone = listPerson(QStringLiteral("karl-berger-0002"), defaultFolder);
    // No contact has this id, so no read can succeed and only the time limit can end the refresh.
    gone.setPersonId(QStringLiteral("no-such-contact"));
    card = std::make_unique<PersonCardController>();
    card->setToolBox(box.get());
    card->setParmDelegate(&list);
    // The card is built by hand here so that the refresh flag is set before the person is given
    // and the view is added.
    card->setParmNoteRefresh(true);
    card->setPersonObj(gone);
    rightHost->kitWindow()->addSubview(card->view());
    EXPECT_TRUE(card->isRefreshingNotes());
    // Waits until the refresh stops and fails after 9000 ms, which leaves three seconds beyond the
    // six that the test's name promises.
    QTRY_VERIFY_WITH_TIMEOUT(!card->isRefreshingNotes(), 9000);
}

} // namespace

// The unnamed namespace has ended above, but its names stay visible in the rest of this file, so
// the fixture and the folder constants can still be used.
TEST_F(PersonCardViewTest, LabelFieldsDriveTheSuggestionPopupAndKeepTheKeyboard)
{
    PersonCardController &c = openCard(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder), S::Browse);
    SCTextFieldResponder *label = editFirstPhoneLabel(c);
    ASSERT_NE(label, nullptr);
    const S &s = c.state().sections;
    // popup() is asked for afresh at each step, since it is null whenever nothing is offered and
    // an earlier pointer may be gone.
    PersonCardSuggestions &suggestions = c.table().suggestions();

    // Typing narrows the store's phone labels; the field keeps the keyboard.
    label->clear();
    type(label, QStringLiteral("mo"));
    ASSERT_NE(suggestions.popup(), nullptr);
    EXPECT_TRUE(suggestions.popup()->isVisible());
    EXPECT_EQ(suggestions.popup()->suggestions(), QStringList({QStringLiteral("mobile")}));
    EXPECT_TRUE(label->hasFocus());

    // Down highlights, Return takes the label and goes on to the value.
    QTest::keyClick(label, Qt::Key_Down);
    EXPECT_EQ(suggestions.popup()->selectedInd(), 0);
    QTest::keyClick(label, Qt::Key_Return);
    vendaro::test::spin(20);
    EXPECT_EQ(label->text(), QStringLiteral("mobile"));
    EXPECT_EQ(c.state().personObj.arrayPhone().at(0).label(), StoreLabels::Mobile);
    // Either state is accepted: the popup may be destroyed at once or only hidden for now.
    EXPECT_TRUE(suggestions.popup() == nullptr || !suggestions.popup()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), lineEditOf(c.table().textFieldForIndexPath(row(s.sectionPhone, 0))));

    // No label begins with the text: no popup; Escape closes one.
    type(label, QStringLiteral("x"));
    // The field still read mobile, so the added x makes it mobilex, which begins no label.
    EXPECT_EQ(suggestions.popup(), nullptr);
    label->clear();
    type(label, QStringLiteral("h"));
    ASSERT_NE(suggestions.popup(), nullptr);
    QTest::keyClick(label, Qt::Key_Escape);
    vendaro::test::spin(10);
    EXPECT_EQ(suggestions.popup(), nullptr);
    // Escape closes only the popup; the typed text stays.
    EXPECT_EQ(label->text(), QStringLiteral("h"));

    // A row chosen with the pointer: the label is taken and the field gets
    // the keyboard back on the next turn.
    type(label, QStringLiteral("ome"));
    // The h left in the field and the newly typed ome make home, so typing after Escape opens the
    // popup again.
    ASSERT_NE(suggestions.popup(), nullptr);
    const QStringList offered = suggestions.popup()->suggestions();
    ASSERT_EQ(offered.size(), 2); // home, home fax
    // Entering the row highlights it, and mouseUp() takes whatever is highlighted, so the order
    // matters. Index 1 is home fax.
    suggestions.popup()->mouseEntered(suggestions.popup()->rowViews().at(1));
    suggestions.popup()->mouseUp();
    vendaro::test::spin(20);
    EXPECT_EQ(label->text(), offered.at(1));
    EXPECT_EQ(c.state().personObj.arrayPhone().at(0).label(), StoreLabels::HomeFax);
    EXPECT_TRUE(label->hasFocus());

    // A date label field offers only the anniversary.
    show(c, row(s.sectionDate[1], s.rowDateDate[1]));
    SCTextFieldResponder *dateLabel = c.table().dateLabelFieldOfBlock(1);
    ASSERT_NE(dateLabel, nullptr);
    dateLabel->clear();
    // Nothing is typed: clearing and focusing the field is enough to open the popup, and an empty
    // text offers every label there is for dates.
    type(dateLabel, QString());
    ASSERT_NE(suggestions.popup(), nullptr);
    EXPECT_EQ(suggestions.popup()->suggestions(), QStringList({QStringLiteral("anniversary")}));

    // The card goes while its popup shows.
    card->saveWhenRemovingVc();
    // From here on c, s, label and suggestions refer to destroyed objects. The following event
    // loop turn delivers what the popup or card left pending, so a late call into the dead card
    // would show up here.
    card.reset();
    vendaro::test::spin(20);
}

TEST_F(PersonCardViewTest, TheRightPaneKeepsACardWhoseSaveFailed)
{
    // With 1 the slot is expected to build a PersonCardController; for another kind of pane the
    // cast below gives null and the test stops.
    Defaults::setInteger(QStringLiteral("wm-browse"), 1);
    RightPaneSlot slot(*box, list);
    ASSERT_TRUE(slot.addPersonViewController(listPerson(QStringLiteral("otto-kraus-0003"), archiveFolder)));
    auto *c = dynamic_cast<PersonCardController *>(slot.wmPersonViewController());
    ASSERT_NE(c, nullptr);
    c->buttonEditPressed();
    vendaro::test::spin(20);
    KitTextField *phone = fieldAt(*c, row(c->state().sections.sectionPhone, 0));
    ASSERT_NE(phone, nullptr);
    type(lineEditOf(phone), QStringLiteral("9"));
    // The edit is typed before the folder turns read-only, so only the save meets the obstacle.
    setReadOnly(archiveFolder, true);
    box->cnContactStore()->rescan();
    const QByteArray before = cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf"));

    // Another contact is chosen: the save fails, is shown, and the card
    // stays with its edit.
    EXPECT_FALSE(slot.addPersonViewController(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder)));
    EXPECT_EQ(alerts.size(), 1);
    // The pointers are compared, not just the person: the very same controller has to stay,
    // because it holds the unsaved edit.
    EXPECT_EQ(slot.wmPersonViewController(), c);
    EXPECT_EQ(slot.displayingPerson(), QStringLiteral("otto-kraus-0003"));
    EXPECT_EQ(c->state().personObj.arrayPhone().at(0).value(), QStringLiteral("+43 1 2345679"));
    EXPECT_EQ(cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf")), before);
    slot.addNewPersonViewController();
    // Asking for a new contact is refused in the same way while the edit cannot be saved.
    EXPECT_EQ(slot.wmPersonViewController(), c);

    // Writable again: the edit is saved once and the other contact shows.
    setReadOnly(archiveFolder, false);
    box->cnContactStore()->rescan();
    EXPECT_TRUE(slot.addPersonViewController(listPerson(QStringLiteral("anna-weber-0001"), defaultFolder)));
    EXPECT_TRUE(cardBytes(archiveFolder, QStringLiteral("otto-kraus.vcf")).contains("+43 1 2345679"));
    EXPECT_EQ(slot.displayingPerson(), QStringLiteral("anna-weber-0001"));
    // One alert came from choosing another contact and one from asking for a new contact. The save
    // that worked adds none.
    EXPECT_EQ(alerts.size(), 2);
    slot.removePersonViewController();
}

TEST_F(PersonCardViewTest, TheWheelOverADateEditorScrollsAndLeavesTheDate)
{
    PersonCardController &c = karl(S::Browse);
    c.buttonEditPressed();
    vendaro::test::spin(20);
    const S &s = c.state().sections;
    show(c, row(s.sectionDate[1], s.rowDateDate[1]));
    PersonDateEditor *editor = c.table().datePickerOfBlock(1);
    ASSERT_NE(editor, nullptr);
    // Block 0 is the birthday, so block 1 belongs to entry 0 of the further dates.
    const QString before = c.state().personObj.arrayDates().at(0).dateString10();
    const QDate shown = editor->date();
    const QPointF at(editor->width() / 2.0, editor->height() / 2.0);
    // An angle of -120 is one notch of a usual wheel, turned down. Qt's own date editors step
    // their value on such an event, which would change a date while the user only means to scroll.
    QWheelEvent wheel(at, editor->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor, &wheel);
    vendaro::test::spin(10);
    EXPECT_EQ(editor->date(), shown);
    EXPECT_EQ(c.state().personObj.arrayDates().at(0).dateString10(), before);
    // Save being disabled shows that the card did not register a change either, beyond the equal
    // dates checked before.
    EXPECT_FALSE(c.buttonSave()->isEnabled());
}

// A note of 30 MB is a valid card; laid out whole in the card's label it
// held the window for minutes. The card shows its beginning; the file keeps
// all of it.
TEST_F(PersonCardViewTest, AHugeNoteIsCutWhereTheCardShowsIt)
{
    const QString file = cardPath(defaultFolder, QStringLiteral("karl-berger.vcf"));
    QByteArray bytes = cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf"));
    // Each n is one byte in the file and one character in a QString, so the two sizes can be
    // compared directly below.
    const QByteArray note = QByteArray(30 * 1000 * 1000, 'n');
    bytes.replace("NOTE:Founded the mill in 1950.", "NOTE:" + note);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    box->cnContactStore()->rescan();

    PersonCardController &c = karl();
    // The person in memory keeps the whole note; the cut concerns only the label. Otherwise a
    // later save could write the shortened text.
    ASSERT_EQ(c.state().personObj.notes().size(), note.size());
    const IndexPath notes = IndexPath::indexPathForRow(0, c.state().sections.sectionNotes);
    c.table().tableView()->scrollToRowAtIndexPath(notes, ListView::ScrollPositionNone, false);
    c.table().tableView()->layoutIfNeeded();
    ListCell *cell = c.table().tableView()->cellForRowAtIndexPath(notes);
    ASSERT_NE(cell, nullptr);
    QString shown;
    for (const KitLabel *label : cell->findChildren<KitLabel *>()) {
        // The cell may hold other labels, so the note's is found by its first letters. If none
        // matches, shown stays empty and the size check fails.
        if (label->text().startsWith(QStringLiteral("nnn")))
            shown = label->text();
    }
    // The limit includes the ellipsis checked next, so one character less than maximumLength comes
    // from the note itself.
    EXPECT_EQ(shown.size(), ShownText::maximumLength);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf")).contains(note));
}
