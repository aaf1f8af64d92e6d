/*
 * Checks how the cache writer turns records and contacts into rows of tableCache2, and how the
 * index in memory follows. Most tests write through the writer and then look at both sides: the
 * rows by SQL, the index through its entries. A write returns an empty text on success and the
 * failure's text otherwise, and the tool box keeps the latest result. Failures are forced with
 * triggers, so they arise inside SQLite. The last test needs no database and works on the index
 * array alone.
 */
#include "CacheFixture.h"

#include "contacts/AonArray.h"
#include "contacts/CacheRecord.h"
#include "contacts/CacheWriter.h"
#include "contacts/ContactCache.h"
#include "EventLoop.h"
#include "contactstore/StoreContact.h"
#include "core/ToolBox.h"

#include <QThread>

namespace {

class CacheWriterTest : public CacheFixture
{
protected:
    void SetUp() override
    {
        // The base must have its folder in place before the tool box is made over it. No cards are
        // written, so the rows come from the tests themselves.
        CacheFixture::SetUp();
        startToolBox();
    }

    // Mode 1 inserts and mode 2 rewrites. All other values are fixed, so a test sets just the ones
    // it is about; the contact's own groups are not set here.
    static CacheRecord record(const QString &personId, const QString &containerId, qint64 mode)
    {
        CacheRecord r;
        r.mode = mode;
        r.personId = personId;
        r.containerId = containerId;
        r.displayName = QStringLiteral("Anna Weber");
        r.firstName = QStringLiteral("Anna");
        r.lastName = QStringLiteral("Weber");
        r.labelPhone = QStringLiteral("mobile");
        r.valuePhone = QStringLiteral("+41 79 000 00 01");
        r.searchPhone = QStringLiteral("+41790000001");
        r.notes = QStringLiteral("first");
        r.hash = QString(40, QLatin1Char('A'));
        return r;
    }

    // Makes every write of the key fail inside SQLite.
    void failWritesOf(const QString &personId)
    {
        // A trigger serves one event, hence one for inserts and one for updates, with the event
        // also making its name distinct. The raise undoes the statement and passes its text on as
        // SQLite's error message. The identifier is put between quotes as it is, so it must
        // contain none.
        for (const char *event : {"insert", "update"})
            exec(QStringLiteral("create trigger fail_%1 before %1 on tableCache2 when new.personId='%2' "
                                "begin select raise(abort, 'refused by test'); end")
                     .arg(QLatin1String(event), personId));
    }

    CacheWriter &writer() { return cache->writer(); }
    AonArray &aon() { return cache->aonArray(); }
};

} // namespace

// A caching that runs again (an installation whose settings were not saved
// runs at every start) must not drop the contact's own groups.
TEST_F(CacheWriterTest, AnInsertOfAnExistingKeyRewritesTheRowAndKeepsItsOwnGroups)
{
    EXPECT_EQ(writer().writeRecord(record(QStringLiteral("p1"), QStringLiteral("c1"), 1)), QString());
    // Neither value comes from a record, so they can survive the second insert only if the row is
    // rewritten in place and these columns are kept.
    exec(QStringLiteral("update tableCache2 set vdGroups='vd1£§_vd2', nrVersion=123"));
    CacheRecord again = record(QStringLiteral("p1"), QStringLiteral("c1"), 1);
    again.notes = QStringLiteral("second");
    EXPECT_EQ(writer().writeRecord(again), QString());
    EXPECT_EQ(toolBox->returnCache(), QString());
    // A single joined line also proves that no second row was added for the key.
    EXPECT_EQ(rows(QStringLiteral("select notes,vdGroups,nrVersion from tableCache2")),
              QStringList{QStringLiteral("second|vd1£§_vd2|123")});
}

TEST_F(CacheWriterTest, ARewriteKeepsOwnGroupsAndVersionAndChangesTheRest)
{
    writer().writeRecord(record(QStringLiteral("p1"), QStringLiteral("c1"), 1));
    exec(QStringLiteral("update tableCache2 set vdGroups='vd7', nrVersion=123"));
    // The record knows nothing of vd7 or 123; a rewrite that set every column from it would wipe
    // them.
    CacheRecord changed = record(QStringLiteral("p1"), QStringLiteral("c1"), 2);
    changed.notes = QStringLiteral("second");
    changed.lastName = QStringLiteral("Keller");
    changed.hash = QString(40, QLatin1Char('B'));
    changed.contactType = 1;
    EXPECT_EQ(writer().writeRecord(changed), QString());
    EXPECT_EQ(rows(QStringLiteral("select notes,lastName,hash,contactType,vdGroups,nrVersion from tableCache2")),
              QStringList{QStringLiteral("second|Keller|%1|1|vd7|123").arg(QString(40, QLatin1Char('B')))});
}

TEST_F(CacheWriterTest, KeysAndTextsWithQuotesAreStoredAsTheyAre)
{
    // The quotes stand in both parts of the key as well as in a text, so the insert, the rewrite
    // and the deletion each have to find or store them unchanged.
    CacheRecord r = record(QStringLiteral("o'neill"), QStringLiteral("it's"), 1);
    r.lastName = QStringLiteral("O'Neill");
    EXPECT_EQ(writer().writeRecord(r), QString());
    r.mode = 2;
    // Pasted into a statement, this text would close its literal and start another command; as a
    // bound value it is just a note.
    r.notes = QStringLiteral("'); drop table tableCache2; --");
    EXPECT_EQ(writer().writeRecord(r), QString());
    EXPECT_EQ(rows(QStringLiteral("select personId,containerId,lastName,notes from tableCache2")),
              QStringList{QStringLiteral("o'neill|it's|O'Neill|'); drop table tableCache2; --")});
    EXPECT_TRUE(writer().deleteCacheRow(QStringLiteral("o'neill"), QStringLiteral("it's")));
    EXPECT_TRUE(rows(QStringLiteral("select personId from tableCache2")).isEmpty());
}

// Rows are written one after another from texts of every length; each row
// keeps its own, whole, and an absent text is stored as the empty text that
// the table's readers compare with.
TEST_F(CacheWriterTest, EachRowKeepsItsOwnTextsWholeAndAbsentOnesEmpty)
{
    CacheRecord longer = record(QStringLiteral("p1"), QStringLiteral("c1"), 1);
    // Each é takes two bytes in UTF-8, so this is 60000 bytes before the emoji, which takes four.
    // A length counted in characters instead of bytes would cut the text.
    longer.notes = QString(30000, QChar(u'\u00e9')) + QStringLiteral("\U0001F600 end");
    longer.company = QStringLiteral("Müller & Söhne");
    CacheRecord shorter = record(QStringLiteral("p2"), QStringLiteral("c1"), 1);
    shorter.department = QString();
    shorter.notes = QStringLiteral("n");
    // This rewrite has no company, so the one stored by the first record must become empty and not
    // linger. Writing it after the short record also makes a long text follow a short one.
    CacheRecord rewritten = record(QStringLiteral("p1"), QStringLiteral("c1"), 2);
    rewritten.notes = longer.notes;
    rewritten.nickname = QStringLiteral("Änni");
    for (const CacheRecord &r : {longer, shorter, rewritten})
        EXPECT_EQ(writer().writeRecord(r), QString());

    // The last column tells an empty text from an SQL null: it reads 0 when the department is
    // stored as empty, 1 when it is null.
    const QStringList stored = rows(QStringLiteral("select personId,company,nickname,notes,hash,department is null "
                                                   "from tableCache2 order by personId"));
    EXPECT_EQ(stored, (QStringList{QStringLiteral("p1||Änni|%1|%2|0").arg(longer.notes, longer.hash),
                                   QStringLiteral("p2|||n|%1|0").arg(shorter.hash)}));
}

TEST_F(CacheWriterTest, AFailedWriteIsReportedAndTheNextGoodOneClearsTheResult)
{
    writer().writeRecord(record(QStringLiteral("bad"), QStringLiteral("c0"), 1));
    // Leaves a row under bad/c1, which the mode 2 write below needs: an update trigger fires only
    // for a row that is matched. This must run before the triggers exist, as they would refuse it
    // too.
    exec(QStringLiteral("update tableCache2 set containerId='c1'"));
    failWritesOf(QStringLiteral("bad"));
    const QString failure = writer().writeRecord(record(QStringLiteral("bad"), QStringLiteral("c2"), 1));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Insert table cache failed: "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("refused by test")));
    // The tool box holds the same text the call returned, until a later write replaces it.
    EXPECT_EQ(toolBox->returnCache(), failure);
    EXPECT_TRUE(writer()
                    .writeRecord(record(QStringLiteral("bad"), QStringLiteral("c1"), 2))
                    .startsWith(QStringLiteral("Update table cache failed: ")));
    EXPECT_EQ(writer().writeRecord(record(QStringLiteral("good"), QStringLiteral("c1"), 1)), QString());
    EXPECT_EQ(toolBox->returnCache(), QString());
}

TEST_F(CacheWriterTest, RecordTextsOfAnotherFieldCountWriteNothing)
{
    // Three fields are not a whole record. The call reports no error, and the single row found
    // below shows that it stored nothing.
    EXPECT_EQ(writer().dbUpdateFromCache(QStringLiteral("1£§c-p1£§c-c1")), QString());
    const CacheRecord r = record(QStringLiteral("p1"), QStringLiteral("c1"), 1);
    EXPECT_EQ(writer().dbUpdateFromCache(r.recordText()), QString());
    EXPECT_EQ(rows(QStringLiteral("select personId,displayName,vdGroups from tableCache2")),
              QStringList{QStringLiteral("p1|Anna Weber|")});
    CacheRecord unknownMode = r;
    // The field count is right here, but 3 is neither insert nor rewrite, so this one must give a
    // failure text.
    unknownMode.mode = 3;
    EXPECT_FALSE(writer().dbUpdateFromCache(unknownMode.recordText()).isEmpty());
}

TEST_F(CacheWriterTest, TheIndexFollowsGoodWritesOnlyAndIgnoresChangesItDoesNotShow)
{
    StoreContact contact;
    contact.setIdentity(QStringLiteral("p1"), true);
    contact.setGivenName(QStringLiteral("Anna"));
    contact.setFamilyName(QStringLiteral("Weber"));
    contact.setNote(QStringLiteral("first"));
    contact.setPhoneNumbers({{QStringLiteral("mobile"), QStringLiteral("+41 79 000 00 01")}});
    // The result starts as "not run", so a call that never happened cannot pass for a success,
    // which is empty. The worker uses these locals by reference, which holds because the loop
    // lasts until it has finished. Blocking in a plain wait instead would keep the main thread
    // from serving the write handed to it.
    const auto cacheFromWorker = [this](const StoreContact &c, const CacheObj *row, qint64 mode) {
        QString result = QStringLiteral("not run");
        // A worker's write is handed to the main thread, which keeps
        // serving events meanwhile.
        QThread *worker = QThread::create([&] {
            result = writer().cacheContact(c, c.identifier(), QStringLiteral("c1"), QString(40, QLatin1Char('C')),
                                           0, row, nullptr, mode);
        });
        worker->start();
        while (!worker->isFinished())
            vendaro::test::spin(1);
        delete worker;
        return result;
    };

    EXPECT_EQ(cacheFromWorker(contact, nullptr, 1), QString());
    ASSERT_EQ(aon().size(), 1);
    // The spaces of "+41 79 000 00 01" are gone, and the number has a separator on both sides.
    EXPECT_EQ(aon().entries().first().searchPhone(), QStringLiteral("£§?+41790000001£§?"));
    EXPECT_EQ(aon().entries().first().displayFirstName(), QStringLiteral("Anna Weber"));

    // A marker shows whether the entry was rewritten.
    AonObj marked = aon().entries().first();
    // The contact has no department, so an entry built anew from it would lose this text.
    marked.setDepartment(QStringLiteral("marker"));
    aon().updateFirst(QStringLiteral("p1"), marked);

    CacheWriter::RowRead read;
    // Read once and passed as the old row to all later calls, so each of them is compared with the
    // first state: the note "first" and one phone number.
    const CacheObj row = writer().readCacheRow(QStringLiteral("p1"), QStringLiteral("c1"), read).value();
    contact.setNote(QStringLiteral("changed"));
    EXPECT_EQ(cacheFromWorker(contact, &row, 2), QString());
    EXPECT_EQ(aon().entries().first().department(), QStringLiteral("marker")) << "a note is not in the index";
    EXPECT_EQ(rows(QStringLiteral("select notes from tableCache2")), QStringList{QStringLiteral("changed")});

    // Phone numbers are part of the index, so this change must rebuild the entry, and the marker
    // disappears with the old one.
    contact.setPhoneNumbers({{QStringLiteral("mobile"), QStringLiteral("+41 79 000 00 01")},
                             {QStringLiteral("work"), QStringLiteral("044 111 22 33")}});
    EXPECT_EQ(cacheFromWorker(contact, &row, 2), QString());
    EXPECT_EQ(aon().entries().first().department(), QString());
    // Neighbouring numbers share one separator: two numbers make three separators, not four.
    EXPECT_EQ(aon().entries().first().searchPhone(), QStringLiteral("£§?+41790000001£§?0441112233£§?"));

    failWritesOf(QStringLiteral("p1"));
    // The last name is in the index as well, so a write that succeeded would show Keller there.
    contact.setFamilyName(QStringLiteral("Keller"));
    EXPECT_FALSE(cacheFromWorker(contact, &row, 2).isEmpty());
    EXPECT_EQ(aon().entries().first().lastName(), QStringLiteral("Weber")) << "a failed write leaves the index";
}

TEST_F(CacheWriterTest, ABatchStopsAtItsFirstFailure)
{
    failWritesOf(QStringLiteral("bad"));
    // The refused record stands in the middle, so the test sees one row before the failure and one
    // after it that is not tried.
    const QList<CacheRecord> batch = {record(QStringLiteral("p2"), QStringLiteral("c1"), 1),
                                      record(QStringLiteral("bad"), QStringLiteral("c1"), 1),
                                      record(QStringLiteral("p3"), QStringLiteral("c1"), 1)};
    const CacheWriter::BatchResult result = writer().writeRecords(batch);
    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.failure.startsWith(QStringLiteral("Insert table cache failed")));
    EXPECT_EQ(aon().size(), 1) << "no entry for the failed row nor for the rows after it";
    // The row written before the failure stays; it is not rolled back with the bad one.
    EXPECT_EQ(rows(QStringLiteral("select personId from tableCache2")), QStringList{QStringLiteral("p2")});
    // The batch must not leave a transaction open when it stops early.
    EXPECT_EQ(toolBox->transactionCounter(), 0);
}

TEST_F(CacheWriterTest, KeysAreReadInKeyOrderWithAbsentTextsEmpty)
{
    // The rows go in out of key order and without a hash, so both the sorting and the reading of a
    // missing text are put to the test.
    exec(QStringLiteral("insert into tableCache2 (personId,containerId,contactType) values "
                        "('b','x',1),('a','y',0),('a','x',2)"));
    const auto keysOf = [](const QList<CacheKey> &rows) {
        QStringList keys;
        for (const CacheKey &row : rows) {
            keys.append(row.contactId() + QLatin1Char('/') + row.containerId() + QLatin1Char('/')
                        + QString::number(row.contactType()));
            EXPECT_TRUE(row.hash().isEmpty());
        }
        return keys;
    };
    const QStringList expected = {QStringLiteral("a/x/2"), QStringLiteral("a/y/0"), QStringLiteral("b/x/1")};
    EXPECT_EQ(keysOf(writer().readCacheKeys()), expected);

    QList<AonObj> index;
    EXPECT_EQ(keysOf(writer().readCacheKeysAndIndex(&index)), expected);
    QStringList indexed;
    for (const AonObj &entry : index)
        indexed.append(entry.personId() + QLatin1Char('/') + entry.containerId());
    // The keys list all three rows, but a/x has contact type 2 and gets no index entry; types 0
    // and 1 do.
    EXPECT_EQ(indexed, (QStringList{QStringLiteral("a/y"), QStringLiteral("b/x")})) << "no entry for a linked card";
}

// The index a start builds from the table is the index the writes keep.
TEST_F(CacheWriterTest, TheIndexReadFromTheTableIsTheOneTheWritesKeep)
{
    // The added texts are not empty, so a field that one of the two ways leaves out shows up as a
    // difference.
    CacheRecord full = record(QStringLiteral("p1"), QStringLiteral("c1"), 1);
    full.nickname = QStringLiteral("Annie");
    full.company = QStringLiteral("Weber AG");
    full.department = QStringLiteral("Sales");
    full.searchMail = QStringLiteral("anna@example.org");
    ASSERT_EQ(writer().writeRecord(full), QString());

    QList<AonObj> index;
    const QList<CacheKey> keys = writer().readCacheKeysAndIndex(&index);
    ASSERT_EQ(keys.size(), 1);
    ASSERT_EQ(index.size(), 1);
    // One side is read back from the row, the other made straight from the record. The container
    // is compared separately below.
    EXPECT_EQ(index.first().texts(), CacheWriter::aonObjOfRecord(full).texts());
    EXPECT_EQ(index.first().containerId(), QStringLiteral("c1"));
    EXPECT_EQ(keys.first().hash(), full.hash);
}

// Each identifier given takes the first entry of its person still there, as
// many times as it is given (a refresh hands over the persons of all its
// deleted rows at once, a person once per row).
TEST(AonArrayTest, RemovesTheFirstEntriesOfEachPersonAsOftenAsNamed)
{
    AonArray index;
    // The first element spells out std::pair so that the list's type can be deduced from it; the
    // bare braces after it then convert to that type.
    for (const auto &[person, container] : {std::pair{"a", "1"}, {"b", "1"}, {"a", "2"}, {"c", "1"}, {"a", "3"}}) {
        AonObj entry;
        entry.setPersonId(QString::fromLatin1(person));
        entry.setContainerId(QString::fromLatin1(container));
        index.append(entry);
    }
    // Person a is named twice and loses a/1 and a/2 but keeps a/3. Person c is named twice with
    // just one entry, and d has none; the surplus names change nothing.
    index.removeFirstOfEach({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d"),
                             QStringLiteral("c")});
    QStringList left;
    for (const AonObj &kept : index.entries())
        left.append(kept.personId() + QLatin1Char('/') + kept.containerId());
    EXPECT_EQ(left, (QStringList{QStringLiteral("b/1"), QStringLiteral("a/3")}));
}
