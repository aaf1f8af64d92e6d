/*
 * Checks the card's load, edit and save cycle against real vCard files. A test loads a person,
 * takes a copy as baseline, edits the person and saves; the store compares the two to learn what
 * the user changed and writes that onto the card as it stands on disk. Results are read back in
 * two ways: as bytes, to see which lines moved, and through the store, to see what they mean. The
 * baseline must be copied before the first edit, and taken again after a save if more edits
 * follow. host records the rows and alerts the card store passes on.
 */
#include "../support/PersonStoreFixture.h"
#include "../support/PersonTestSupport.h"

#include "contacts/ContainersAndGroups.h"
#include "contactstore/StoreLabels.h"
#include "person/PersonCardEdits.h"
#include "person/PersonCardLabels.h"
#include "person/PersonCardStore.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

const QString defaultFolder = QStringLiteral("default");

// Splits at CRLF, the line end of a vCard. A text that closes with CRLF yields one empty string at
// the end, which line counts include on both sides.
QStringList linesOf(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

// Lines of `after` that `before` does not have, and the reverse.
QStringList changedLines(const QByteArray &before, const QByteArray &after)
{
    // Compares by content, not position: a moved line, or one of two equal lines removed, goes
    // unreported, so some tests compare line counts as well. Removals come first, then additions,
    // each in file order.
    const QStringList a = linesOf(before);
    const QStringList b = linesOf(after);
    QStringList changed;
    for (const QString &line : a) {
        if (!b.contains(line))
            changed.append(QStringLiteral("- ") + line);
    }
    for (const QString &line : b) {
        if (!a.contains(line))
            changed.append(QStringLiteral("+ ") + line);
    }
    return changed;
}

// Writes the way sync tools and `sed -i` do: a new file renamed over the
// old one.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    // The temporary file sits beside the target, so the rename stays within one file system and a
    // reader meets either the whole old card or the whole new one. A failed ASSERT leaves this
    // function alone; the calling test runs on.
    const QString temp = path + QStringLiteral(".new");
    QFile out(temp);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ASSERT_TRUE(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
}

class PersonCardStoreTest : public PersonStoreFixture
{
protected:
    // A new object for each call, so nothing a load might keep in it can carry over to the save.
    PersonCardStore cardStore() { return PersonCardStore(*services, allContactKeysMask()); }

    // The person as the card holds it: the list's record with the card's
    // own fetch of the labelled values.
    PersonObj loaded(const QString &identifier, const QString &container = defaultFolder)
    {
        // EXPECT rather than ASSERT, since an ASSERT can't be used in a function that returns a
        // value.
        PersonObj person = personFromStore(identifier, container);
        EXPECT_TRUE(cardStore().addContactData(person));
        return person;
    }

    // Runs the two clean-ups before the save: empty fields are dropped, then a date labelled as
    // birthday becomes the birthday. Both work on the caller's person, which is therefore changed
    // afterwards even if nothing is written.
    PersonCardStore::Outcome save(PersonObj &person, const PersonObj &baseline, bool photo = false)
    {
        PersonCardEdits::removeEmptyFields(person);
        PersonCardEdits::fixBirthdayAsDate(person);
        return cardStore().saveInAddressBook(person, baseline, photo).outcome;
    }

    // Reads through the store rather than from the edited person. A missing contact comes back as
    // an empty one, so a check for a value fails instead of reading an empty optional.
    StoreContact stored(const QString &identifier)
    {
        return store->unifiedContactWithIdentifier(identifier, allContactKeysMask()).value_or(StoreContact());
    }
};

TEST_F(PersonCardStoreTest, LoadsEveryListOfTheContact)
{
    const PersonObj anna = loaded(QStringLiteral("anna-weber-0001"));
    ASSERT_EQ(anna.arrayPhone().size(), 3);
    EXPECT_EQ(anna.arrayPhone().at(0).label(), QStringLiteral("Office"));
    EXPECT_EQ(anna.arrayPhone().at(1).label(), StoreLabels::Mobile);
    EXPECT_EQ(anna.arrayPhone().at(1).textLabel(), QStringLiteral("mobile"));
    EXPECT_EQ(anna.arrayEmail().size(), 2);
    EXPECT_EQ(anna.arrayUrl().size(), 2);
    ASSERT_EQ(anna.arrayAddress().size(), 1);
    EXPECT_TRUE(anna.arrayAddress().at(0).value().contains(QLatin1Char('\n')));
    ASSERT_EQ(anna.arraySocial().size(), 1);
    EXPECT_EQ(anna.arraySocial().at(0).label(), QStringLiteral("Twitter"));
    EXPECT_EQ(anna.arrayIM().size(), 2);
    // The year-less birthday arrives with its placeholder year; the
    // anniversary without day is no date of the record.
    ASSERT_TRUE(anna.birthday());
    EXPECT_EQ(anna.birthday()->dateString10(), QStringLiteral("1604-04-12"));
    ASSERT_EQ(anna.arrayDates().size(), 1);
    EXPECT_EQ(anna.arrayDates().at(0).dateString10(), QStringLiteral("2015-06-20"));

    // An unknown identifier must also clear what the record held before, or the card would show
    // old phones for a contact that isn't there.
    PersonObj gone;
    gone.setPersonId(QStringLiteral("no-such-contact"));
    gone.arrayPhone().append(LVObj());
    EXPECT_FALSE(cardStore().addContactData(gone));
    EXPECT_TRUE(gone.arrayPhone().isEmpty());
}

TEST_F(PersonCardStoreTest, OneChangedPhoneLabelChangesOnlyThatEntrysLines)
{
    const QByteArray before = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    PersonObj anna = loaded(QStringLiteral("anna-weber-0001"));
    const PersonObj baseline = anna.copy();
    // Label and display text are separate fields of the entry, so both are set to keep them in
    // step.
    LVObj &office = anna.arrayPhone()[0];
    office.setLabel(PersonCardLabels::labelForText(QStringLiteral("Work"), PersonCardLabels::Kind::Phone));
    office.setTextLabel(StoreLabels::localizedStringForLabel(office.label()));

    ASSERT_EQ(save(anna, baseline), PersonCardStore::Outcome::Saved);
    const QByteArray after = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    const QStringList changed = changedLines(before, after);
    ASSERT_FALSE(changed.isEmpty());
    // mid(2) cuts off the "- " or "+ " mark. The phone and its label share the prefix item1., so a
    // changed line without it belongs to some other entry.
    for (const QString &line : changed)
        EXPECT_TRUE(line.mid(2).startsWith(QStringLiteral("item1."))) << line.toStdString();
    // The custom label Office has a line of its own, item1.X-ABLabel; the built-in label needs
    // none, so the card ends one line shorter.
    EXPECT_EQ(linesOf(after).size(), linesOf(before).size() - 1);
    EXPECT_EQ(stored(QStringLiteral("anna-weber-0001")).phoneNumbers().at(0).label, StoreLabels::Work);
    EXPECT_EQ(host.cachedRows, QStringList({QStringLiteral("anna-weber-0001|default|2")}));
}

TEST_F(PersonCardStoreTest, ChangedNamesAndDatesKeepUnknownLinesVersionAndDatesWithoutDay)
{
    const QByteArray before = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    PersonObj anna = loaded(QStringLiteral("anna-weber-0001"));
    const PersonObj baseline = anna.copy();
    anna.names().setNickname(QStringLiteral("Ann"));
    DateObj wedding;
    wedding.setDateString10(QStringLiteral("2012-09-01"));
    wedding.setLabel(StoreLabels::Anniversary);
    // Replaces the whole list. The anniversary without a day was never in it, so its absence here
    // must not be taken for a deletion: X-ANNIVERSARY:2010-05 has to survive.
    anna.arrayDates() = {wedding};

    ASSERT_EQ(save(anna, baseline), PersonCardStore::Outcome::Saved);
    const QStringList after = linesOf(cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf")));
    for (const char *kept : {"VERSION:3.0", "PRODID:-//Example Corp//Address Book 1.0//EN", "BDAY:--0412",
                             "X-ANNIVERSARY:2010-05", "X-CUSTOM-FIELD;X-PARAM=1:keep me",
                             "X-ABUID:5A8F1C2E-7B7D-4C54-9C7E-0F0C1D2E3F40:ABPerson", "item1.X-ABLabel:Office"})
        EXPECT_TRUE(after.contains(QString::fromUtf8(kept))) << kept;
    EXPECT_TRUE(after.contains(QStringLiteral("NICKNAME:Ann")));
    EXPECT_FALSE(QString::fromUtf8(cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"))).contains(QStringLiteral("2015-06-20")));
    const StoreContact contact = stored(QStringLiteral("anna-weber-0001"));
    ASSERT_EQ(contact.dates().size(), 1);
    EXPECT_EQ(contact.dates().at(0).value, DateComponents(2012, 9, 1));
    // The nickname and the date each take the place of an old one, so the line count stays the
    // same.
    EXPECT_EQ(linesOf(before).size(), after.size());
}

// The list's record has only some name parts; the card reads every part
// it can save from the store, and a save writes only the parts changed.
TEST_F(PersonCardStoreTest, NamePartsComeFromTheStoreAndOnlyChangedOnesAreWritten)
{
    const QByteArray before = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    // personFromStore() alone gives the list's record, without a job title; addContactData() has
    // to fill in the rest. A baseline taken before that would make the filled parts look like
    // edits.
    PersonObj anna = personFromStore(QStringLiteral("anna-weber-0001"), defaultFolder);
    EXPECT_TRUE(anna.names().jobTitle().isEmpty());
    ASSERT_TRUE(cardStore().addContactData(anna));
    const NameObj &names = anna.names();
    EXPECT_EQ(QStringList({names.prefix(), names.firstName(), names.middle(), names.lastName(), names.suffix(),
                           names.nickname(), names.company(), names.department(), names.jobTitle()}),
              QStringList({QStringLiteral("Dr."), QStringLiteral("Anna"), QStringLiteral("Maria"),
                           QStringLiteral("Weber"), QString(), QStringLiteral("Annie"),
                           QStringLiteral("Weber & Partner"), QStringLiteral("Research"), QStringLiteral("Chemist")}));
    const PersonObj baseline = anna.copy();
    anna.names().setFirstName(QStringLiteral("Anne"));

    ASSERT_EQ(save(anna, baseline), PersonCardStore::Outcome::Saved);
    // N holds five name parts on one line and FN spells out the full name, so one new first name
    // replaces exactly these two lines. Nickname, company and job title lines stay untouched.
    EXPECT_EQ(changedLines(before, cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"))),
              QStringList({QStringLiteral("- N:Weber;Anna;Maria;Dr.;"), QStringLiteral("- FN:Dr. Anna Maria Weber"),
                           QStringLiteral("+ N:Weber;Anne;Maria;Dr.;"), QStringLiteral("+ FN:Dr. Anne Maria Weber")}));
}

// A save writes the user's changes field by field onto the card as it is
// when the save is written: what another program changed since the card
// was loaded stays, unless the user changed that same value.
TEST_F(PersonCardStoreTest, ASaveKeepsWhatAnotherProgramChangedMeanwhile)
{
    const QString path = cardPath(defaultFolder, QStringLiteral("anna-weber.vcf"));
    PersonObj anna = loaded(QStringLiteral("anna-weber-0001"));
    const PersonObj baseline = anna.copy();

    QByteArray outside = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    // replace() leaves the text as it is when a pattern isn't found; the new numbers, title and
    // address checked below would then be missing.
    outside.replace("item1.TEL;type=pref:+49 30 1234567", "item1.TEL;type=pref:+49 30 9999999")
        .replace("TEL;type=CELL;type=VOICE:+49 170 1234567", "TEL;type=CELL;type=VOICE:+49 170 5555555")
        .replace("TITLE:Chemist", "TITLE:Head Chemist")
        .replace("EMAIL;type=INTERNET;type=WORK;type=pref:anna.weber@example.org",
                 "EMAIL;type=INTERNET;type=WORK;type=pref:anna@weber.example");
    replaceFile(path, outside);

    // The office phone gets a new label only, the mobile a new number (its
    // number changed outside too), the home fax goes, a nickname and a
    // pager come.
    anna.arrayPhone()[0].setLabel(StoreLabels::Work);
    anna.arrayPhone()[1].setValue(QStringLiteral("+49 170 7777777"));
    // The fax goes before the pager is appended, while it still has index 2; the pager then takes
    // that index.
    anna.arrayPhone().removeAt(2);
    anna.arrayPhone().append(LVObj::lvObjWithLabel(StoreLabels::Pager, QStringLiteral("pager"), QStringLiteral("+49 30 5")));
    anna.names().setNickname(QStringLiteral("Ann"));

    ASSERT_EQ(save(anna, baseline), PersonCardStore::Outcome::Saved);
    const StoreContact now = stored(QStringLiteral("anna-weber-0001"));
    // Label and number merge separately. The office entry joins the user's label Work with the
    // outside number 9999999, while for the mobile both sides changed the number and the user's
    // 7777777 wins over 5555555.
    EXPECT_EQ(now.phoneNumbers(),
              (QList<LabeledValue<QString>>{{StoreLabels::Work, QStringLiteral("+49 30 9999999")},
                                            {StoreLabels::Mobile, QStringLiteral("+49 170 7777777")},
                                            {StoreLabels::Pager, QStringLiteral("+49 30 5")}}));
    EXPECT_EQ(now.jobTitle(), QStringLiteral("Head Chemist"));
    EXPECT_EQ(now.nickname(), QStringLiteral("Ann"));
    EXPECT_EQ(now.emailAddresses().value(0).value, QStringLiteral("anna@weber.example"));
    EXPECT_TRUE(cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf")).contains("X-CUSTOM-FIELD;X-PARAM=1:keep me"));
}

// A sync tool keeps replacing the card, each version with a number of its
// own, while the card saves a new label for that phone: every save that
// lands is worked out on the version it replaces, so the phone it writes
// carries that version's number, never one from a version read earlier.
TEST_F(PersonCardStoreTest, ASaveThatMeetsAnotherWriteIsMergedAgainOnTheNewVersion)
{
    const QString path = cardPath(defaultFolder, QStringLiteral("anna-weber.vcf"));
    const QByteArray base = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
    // Puts the same number in the phone and in X-SYNC-SEQ: version(7) has +49 30 7 and
    // X-SYNC-SEQ:7. A save merged on version 6 but written over version 7 would give itself away
    // as a pair that differs.
    const auto version = [&base](int n) {
        QByteArray card = base;
        return card.replace("TEL;type=pref:+49 30 1234567", "TEL;type=pref:+49 30 " + QByteArray::number(n))
            .replace("END:VCARD", "X-SYNC-SEQ:" + QByteArray::number(n) + "\nEND:VCARD");
    };
    // The dot has to match line breaks, because other lines stand between the phone and
    // X-SYNC-SEQ.
    static const QRegularExpression numberAndVersion(QStringLiteral("\\+49 30 (\\d+)\\r?\\n.*X-SYNC-SEQ:(\\d+)"),
                                                     QRegularExpression::DotMatchesEverythingOption);
    replaceFile(path, version(1));
    // The edit and its baseline both hold number 1 and differ in the label alone, so the number in
    // a saved card must come from the version on disk.
    PersonObj anna = loaded(QStringLiteral("anna-weber-0001"));
    const PersonObj baseline = anna.copy();
    anna.arrayPhone()[0].setLabel(StoreLabels::Work);

    // The sync tool looks at each version before it replaces it: one
    // without the old label is a save's.
    std::atomic<int> checked{0};
    std::atomic<int> stale{0};
    // Runs on the tool's thread before each replacement and once on the test's thread after the
    // join, never on both together. The counters are atomic all the same.
    const auto check = [&] {
        const QByteArray now = cardBytes(defaultFolder, QStringLiteral("anna-weber.vcf"));
        const QRegularExpressionMatch m = numberAndVersion.match(QString::fromUtf8(now));
        if (!now.contains("X-ABLabel:Office") && m.hasMatch()) {
            ++checked;
            if (m.captured(1) != m.captured(2))
                ++stale;
        }
    };
    // Each save tells the tool it has begun; the tool then writes up to
    // three versions at once, while that save reads and merges. A save
    // tries six times, so fewer writes than that never keep it from
    // landing, on a slow machine too.
    std::mutex turn;
    std::condition_variable saveBegun;
    int begunSaves = 0;
    bool stop = false;
    // From here to join() the test must not return early, so no ASSERT stands in between:
    // destroying a std::thread that is still joinable ends the program.
    std::thread syncTool([&] {
        // The fixed seed repeats the same series of write counts in every run; how they fall
        // between the saves still depends on timing.
        std::mt19937 random(11);
        int n = 2;
        for (int seen = 0;; ++seen) {
            {
                std::unique_lock lock(turn);
                // Compares counts instead of waiting for a bare signal, so a notify that comes
                // while the tool is still writing isn't lost: with begunSaves at 5 and seen at 2
                // it goes straight on.
                saveBegun.wait(lock, [&] { return stop || begunSaves > seen; });
                if (stop)
                    return;
            }
            // 0 to 3 writes, made outside the lock so that they can overlap with the save.
            for (int writes = int(random() % 4); writes > 0; --writes) {
                check();
                replaceFile(path, version(n++));
            }
        }
    });
    int saved = 0;
    for (int i = 0; i < 40; ++i) {
        // save() changes the person it gets, so every round starts from a new copy of the same
        // edit.
        PersonObj edited = anna.copy();
        {
            const std::lock_guard lock(turn);
            ++begunSaves;
        }
        saveBegun.notify_one();
        if (save(edited, baseline) == PersonCardStore::Outcome::Saved)
            ++saved;
    }
    {
        const std::lock_guard lock(turn);
        stop = true;
    }
    saveBegun.notify_one();
    syncTool.join();
    // With the tool stopped, this looks at the last card left on disk, which no later replacement
    // would have checked.
    check();
    EXPECT_EQ(stale.load(), 0) << "a save wrote the number of a version read before the one it replaced";
    // How many saves land depends on timing, so one is enough. A save that lands between check()
    // and the rename is overwritten unseen; the second number printed can therefore be the lower
    // one.
    EXPECT_GT(saved, 0);
    std::printf("saves: %d of 40 landed, %d seen by the sync tool\n", saved, checked.load());
}

TEST_F(PersonCardStoreTest, NothingChangedWritesNothing)
{
    const QByteArray before = cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf"));
    PersonObj karl = loaded(QStringLiteral("karl-berger-0002"));
    const PersonObj baseline = karl.copy();
    // An added phone left empty is no change once the save drops it.
    karl.arrayPhone().append(LVObj::lvObjWithLabel(StoreLabels::Other, QStringLiteral("other"), QString()));
    // Before the clean-up the empty phone still counts as a change; save() drops it and finds
    // nothing left to write. The file must then be the same byte for byte, and the host hears of
    // no row.
    EXPECT_TRUE(PersonCardEdits::hasModifications(karl, baseline, false));
    EXPECT_EQ(save(karl, baseline), PersonCardStore::Outcome::Unchanged);
    EXPECT_EQ(cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf")), before);
    EXPECT_TRUE(host.cachedRows.isEmpty());
}

TEST_F(PersonCardStoreTest, NoteIsWrittenAloneAndThenIsNoPendingChange)
{
    PersonObj karl = loaded(QStringLiteral("karl-berger-0002"));
    PersonObj baseline = karl.copy();
    karl.setNotes(QStringLiteral("Founded the mill.\nSold it in 1990."));
    ASSERT_TRUE(cardStore().saveNote(karl));
    // The note is already on disk, so the baseline takes it over; person and baseline then agree,
    // and the later save has nothing to write.
    baseline.setNotes(karl.notes());
    EXPECT_EQ(stored(QStringLiteral("karl-berger-0002")).note(), QStringLiteral("Founded the mill.\nSold it in 1990."));
    const QByteArray afterNote = cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf"));
    EXPECT_FALSE(PersonCardEdits::hasModifications(karl, baseline, false));
    EXPECT_EQ(save(karl, baseline), PersonCardStore::Outcome::Unchanged);
    EXPECT_EQ(cardBytes(defaultFolder, QStringLiteral("karl-berger.vcf")), afterNote);
    EXPECT_EQ(cardStore().fetchNote(QStringLiteral("karl-berger-0002")), karl.notes());
}

TEST_F(PersonCardStoreTest, BirthdayRemovedOrTakenFromTheDates)
{
    PersonObj karl = loaded(QStringLiteral("karl-berger-0002"));
    PersonObj baseline = karl.copy();
    karl.setBirthday(std::nullopt);
    ASSERT_EQ(save(karl, baseline), PersonCardStore::Outcome::Saved);
    EXPECT_FALSE(stored(QStringLiteral("karl-berger-0002")).birthday().isValid());

    // A further date labelled "birthday" becomes the birthday.
    baseline = karl.copy();
    DateObj born;
    born.setDateString10(QStringLiteral("1921-03-15"));
    born.setLabel(QStringLiteral("birthday"));
    karl.arrayDates().append(born);
    ASSERT_EQ(save(karl, baseline), PersonCardStore::Outcome::Saved);
    const StoreContact contact = stored(QStringLiteral("karl-berger-0002"));
    EXPECT_EQ(contact.birthday(), DateComponents(1921, 3, 15));
    EXPECT_EQ(contact.dates().size(), 12);
}

TEST_F(PersonCardStoreTest, DatesWithoutYearAreWrittenWithoutYearAndReadBackAsStored)
{
    // Each of these years stands for "no year". 8888-05-17 is written as BDAY:--05 and so on,
    // stored with year 0, and read back as 1604-05-17 whichever placeholder went in.
    for (const char *placeholder : {"8888", "1604", "9999"}) {
        PersonObj ben = loaded(QStringLiteral("ben-fischer-4"));
        const PersonObj baseline = ben.copy();
        ben.birthday()->setDateString10(QString::fromLatin1(placeholder) + QStringLiteral("-05-17"));
        ASSERT_EQ(save(ben, baseline), PersonCardStore::Outcome::Saved) << placeholder;
        const QStringList lines = linesOf(cardBytes(defaultFolder, QStringLiteral("ben-fischer.vcf")));
        const auto bday = std::find_if(lines.begin(), lines.end(),
                                       [](const QString &l) { return l.startsWith(QStringLiteral("BDAY:")); });
        // Must stop the test here, as the next line reads through the iterator.
        ASSERT_NE(bday, lines.end());
        EXPECT_TRUE(bday->startsWith(QStringLiteral("BDAY:--05"))) << bday->toStdString();
        EXPECT_EQ(stored(QStringLiteral("ben-fischer-4")).birthday(), DateComponents(0, 5, 17));
        EXPECT_EQ(personFromStore(QStringLiteral("ben-fischer-4"), defaultFolder).birthday()->dateString10(),
                  QStringLiteral("1604-05-17"));
        // Back to a date with year for the next round.
        PersonObj again = loaded(QStringLiteral("ben-fischer-4"));
        const PersonObj againBaseline = again.copy();
        again.birthday()->setDateString10(QStringLiteral("1985-07-23"));
        ASSERT_EQ(save(again, againBaseline), PersonCardStore::Outcome::Saved);
    }
}

TEST_F(PersonCardStoreTest, PhotoChosenAndRemovedAgainWritesNoImage)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    // The buffer writes into png, which is declared first and so outlives it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    PersonObj ben = loaded(QStringLiteral("ben-fischer-4"));
    PersonObj baseline = ben.copy();
    ben.setNsImageData(png);
    ben.setProfilePhoto(1);
    // The last argument tells the save that the photo was changed. The stored image must equal the
    // PNG byte for byte, so it isn't encoded anew.
    ASSERT_EQ(save(ben, baseline, true), PersonCardStore::Outcome::Saved);
    EXPECT_EQ(stored(QStringLiteral("ben-fischer-4")).imageData(), png);

    baseline = ben.copy();
    // Removal clears the data and the photo mark together and still passes true, since taking a
    // photo away is a photo change too.
    ben.setNsImageData({});
    ben.setProfilePhoto(0);
    ASSERT_EQ(save(ben, baseline, true), PersonCardStore::Outcome::Saved);
    EXPECT_TRUE(stored(QStringLiteral("ben-fischer-4")).imageData().isEmpty());
    EXPECT_FALSE(cardBytes(defaultFolder, QStringLiteral("ben-fischer.vcf")).contains("PHOTO"));
}

TEST_F(PersonCardStoreTest, FailedWritesChangeNothingAndSayWhy)
{
    const QString archive = QStringLiteral("archive");
    const QByteArray before = cardBytes(archive, QStringLiteral("otto-kraus.vcf"));
    PersonObj otto = loaded(QStringLiteral("otto-kraus-0003"), archive);
    const PersonObj baseline = otto.copy();
    setReadOnly(archive, true);
    // The folder's rights changed behind the store's back; the rescan lets it take note. Ben's
    // folder stays writable, which shows that the answer depends on the person's container.
    store->rescan();
    EXPECT_FALSE(cardStore().isContainerEditable(otto));
    EXPECT_TRUE(cardStore().isContainerEditable(loaded(QStringLiteral("ben-fischer-4"))));

    otto.arrayPhone()[0].setValue(QStringLiteral("+43 1 999"));
    // Called directly, not through save(), because the error text is needed as well as the
    // outcome.
    const PersonCardStore::Result result = cardStore().saveInAddressBook(otto, baseline, false);
    EXPECT_EQ(result.outcome, PersonCardStore::Outcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    otto.setNotes(QStringLiteral("new note"));
    QString noteError;
    EXPECT_FALSE(cardStore().saveNote(otto, &noteError));
    EXPECT_FALSE(noteError.isEmpty());
    EXPECT_FALSE(cardStore().deleteContact(otto));
    // Three writes were refused but one alert was raised: the save and the note hand their error
    // text back to the caller, whereas the delete call here gets just a false.
    EXPECT_EQ(host.alerts.size(), 1);
    EXPECT_EQ(cardBytes(archive, QStringLiteral("otto-kraus.vcf")), before);
    EXPECT_TRUE(host.cachedRows.isEmpty());
}

TEST_F(PersonCardStoreTest, AContactGoneBeforeTheSaveIsReported)
{
    PersonObj ben = loaded(QStringLiteral("ben-fischer-4"));
    const PersonObj baseline = ben.copy();
    // The file goes after the load, so the person in hand still looks valid. The save has to
    // notice and answer ContactGone, which is kept apart from Failed.
    ASSERT_TRUE(QFile::remove(cardPath(defaultFolder, QStringLiteral("ben-fischer.vcf"))));
    store->rescan();
    ben.names().setFirstName(QStringLiteral("Benjamin"));
    EXPECT_EQ(save(ben, baseline), PersonCardStore::Outcome::ContactGone);
    EXPECT_FALSE(cardStore().saveNote(ben));
}

TEST_F(PersonCardStoreTest, CreatesAndDeletesContacts)
{
    PersonObj fresh;
    fresh.setNrType(1);
    // The caller chooses the identifier, and the new contact must be found under that same one
    // afterwards.
    fresh.setPersonId(QStringLiteral("6B0E1F4C-2C1A-4C7E-8E5A-1D2C3B4A5F60"));
    fresh.names().setFirstName(QStringLiteral("Nina"));
    fresh.setNotes(QStringLiteral("new here"));
    ASSERT_TRUE(cardStore().insertNew(fresh));
    const StoreContact created = stored(fresh.personId());
    EXPECT_EQ(created.givenName(), QStringLiteral("Nina"));
    EXPECT_EQ(created.note(), QStringLiteral("new here"));

    const QString karlFile = cardPath(defaultFolder, QStringLiteral("karl-berger.vcf"));
    // Makes sure the file was there, so that its absence after the delete proves something.
    ASSERT_TRUE(QFile::exists(karlFile));
    EXPECT_TRUE(cardStore().deleteContact(loaded(QStringLiteral("karl-berger-0002"))));
    EXPECT_FALSE(QFile::exists(karlFile));
}

} // namespace
