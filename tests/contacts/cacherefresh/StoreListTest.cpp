#include "CacheFixture.h"

#include "contacts/CacheKeyOrder.h"
#include "contacts/ContactHashMemo.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "contacts/ContentHash.h"
#include "contacts/RefreshStoreList.h"
#include "core/ToolBox.h"

#include <QDir>

#include <algorithm>
#include <sqlite3.h>

namespace {

// Texts on both sides of the places where UTF-16 order and UTF-8 order part:
// characters above the surrogates (U+E000..U+FFFF) against characters beyond
// U+FFFF, next to plain ASCII and Latin letters; and texts that share a long
// start and part (or end) at every place within and after it.
const QStringList awkwardTexts = {
    QStringLiteral("a"),          QStringLiteral("Z"),         QStringLiteral(""),
    QStringLiteral("ä"),          QString(QChar(0xE000)),      QString(QChar(0xFFFD)) + QStringLiteral("x"),
    QStringLiteral("\U0001F600"), QStringLiteral("\U00010000"), QStringLiteral("a\U0001F600"),
    QStringLiteral("a") + QChar(0xFF21),
    QStringLiteral("gen-"),       QStringLiteral("gen-2024"),  QStringLiteral("gen-20240"),
    QStringLiteral("gen-2023zzz"), QStringLiteral("gen-2024-"), QStringLiteral("gen-2024\U0001F600"),
    QStringLiteral("gen-2024") + QChar(0xFFFD), QStringLiteral("gen-202") + QChar(0xE000),
    QStringLiteral("gen-202\U0001F600"), QStringLiteral("gen-x123"),
};

QStringList sqliteOrder(const QStringList &texts)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table t (v text)", nullptr, nullptr, nullptr);
    for (const QString &text : texts) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "insert into t values (?)", -1, &insert, nullptr);
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }
    QStringList out;
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "select v from t order by v", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        out.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0))));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return out;
}

class StoreListTest : public CacheFixture
{
};

QStringList described(const RefreshStoreList::Result &list)
{
    QStringList out;
    for (const RefreshObj &entry : list.entries)
        out.append(QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(entry.contactId(), entry.containerId())
                       .arg(entry.contactType())
                       .arg(entry.containerType())
                       .arg(entry.hash()));
    return out;
}

} // namespace

TEST(CacheKeyOrderTest, SortsTextsAsTheDatabaseDoes)
{
    QStringList sorted = awkwardTexts;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return CacheKeyOrder::compareTexts(a, b) < 0; });
    EXPECT_EQ(sorted, sqliteOrder(awkwardTexts));

    QStringList utf16 = awkwardTexts;
    std::sort(utf16.begin(), utf16.end());
    EXPECT_NE(utf16, sorted) << "the set must hold a pair that UTF-16 order gets wrong";
}

TEST(CacheKeyOrderTest, ComparesContainersOnlyBetweenEqualContacts)
{
    EXPECT_LT(CacheKeyOrder::compareKeys(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("b"),
                                         QStringLiteral("a")),
              0);
    EXPECT_GT(CacheKeyOrder::compareKeys(QStringLiteral("a"), QStringLiteral("\U0001F600"), QStringLiteral("a"),
                                         QString(QChar(0xE000))),
              0);
    EXPECT_EQ(CacheKeyOrder::compareKeys(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                                         QStringLiteral("b")),
              0);
}

// Listings of a few runs in key order are merged, others sorted: either way
// the result is the sorted list with the first of equal keys kept.
TEST(StoreListOrderTest, SortsAnyListingAndKeepsTheFirstOfEqualKeys)
{
    const auto entry = [](const QString &contact, const QString &container, int order) {
        RefreshObj made;
        made.setContactId(contact);
        made.setContainerId(container);
        made.setHash(QString::number(order));
        return made;
    };
    const auto sortedWhole = [](QList<RefreshObj> entries) {
        std::stable_sort(entries.begin(), entries.end(), CacheKeyOrder::lessThan<RefreshObj>);
        QStringList out;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (i == 0 || CacheKeyOrder::lessThan(entries.at(i - 1), entries.at(i)))
                out.append(entries.at(i).contactId() + QLatin1Char('/') + entries.at(i).containerId() + QLatin1Char('#')
                           + entries.at(i).hash());
        }
        return out;
    };
    const auto sortedUnique = [](QList<RefreshObj> entries) {
        RefreshStoreList::sortUnique(entries);
        QStringList out;
        for (const RefreshObj &made : entries)
            out.append(made.contactId() + QLatin1Char('/') + made.containerId() + QLatin1Char('#') + made.hash());
        return out;
    };
    // Three containers with the same contacts, each container in key order,
    // and one contact listed twice: a few runs to merge.
    QStringList texts = awkwardTexts;
    std::sort(texts.begin(), texts.end(),
              [](const QString &a, const QString &b) { return CacheKeyOrder::compareTexts(a, b) < 0; });
    QList<RefreshObj> fewRuns;
    int order = 0;
    for (const QString &container : {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}) {
        for (const QString &text : std::as_const(texts))
            fewRuns.append(entry(text, container, ++order));
    }
    fewRuns.append(entry(QStringLiteral("zz"), QStringLiteral("a"), ++order));
    fewRuns.append(entry(QStringLiteral("zz"), QStringLiteral("a"), ++order));
    fewRuns.append(entry(QStringLiteral("zz"), QStringLiteral("b"), ++order));
    // The same entries backwards: a descent at nearly every step.
    const QList<RefreshObj> manyRuns(fewRuns.crbegin(), fewRuns.crend());
    for (const QList<RefreshObj> &listing : {fewRuns, manyRuns}) {
        const QStringList expected = sortedWhole(listing);
        EXPECT_EQ(sortedUnique(listing), expected);
        EXPECT_EQ(expected.size(), fewRuns.size() - 1);
    }
}

// A linked contact stands once per container under its UID, and each of
// its cards, the first one too, as an individual of its own container.
TEST_F(StoreListTest, LinkedContactsStandOncePerContainerAndEachOfTheirCardsAsAnIndividual)
{
    writeSmallTree();
    ContactStore store(root);
    const RefreshStoreList::Result list = RefreshStoreList::build(store, allContactKeysMask(), true);
    ASSERT_TRUE(list.complete);
    QStringList entries;
    for (const RefreshObj &entry : list.entries)
        entries.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(entry.contactId(), entry.containerId())
                           .arg(entry.contactType())
                           .arg(entry.containerType()));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("anna default 0 1"), QStringLiteral("ben default 0 1"),
                                    QStringLiteral("dora work 0 3"), QStringLiteral("linked default 1 1"),
                                    QStringLiteral("linked work 1 3"),
                                    QStringLiteral("linked@default/linked.vcf default 2 1"),
                                    QStringLiteral("linked@work/linked.vcf work 2 3")}));

    // Each hash is the hash of the contact as a rewrite would fetch it.
    for (const RefreshObj &entry : list.entries) {
        std::optional<StoreContact> contact;
        if (entry.contactType() == 2) {
            ContactFetchRequest one;
            one.predicate = ContactPredicate::withIdentifiers({entry.contactId()});
            one.keysToFetch = allContactKeysMask();
            one.unifyResults = false;
            contact = store.contactsWithFetchRequest(one).value(0);
        } else {
            contact = store.unifiedContactWithIdentifier(entry.contactId(), allContactKeysMask());
        }
        ASSERT_TRUE(contact);
        EXPECT_EQ(entry.hash(), ContentHash::contentHashOfContact(*contact)) << entry.contactId().toStdString();
    }
}

TEST_F(StoreListTest, AFailedFetchMarksTheListIncomplete)
{
    writeSmallTree();
    ContactStore store(root);
    // Also a listing that knows every hash.
    ContactHashMemo memo;
    ASSERT_TRUE(RefreshStoreList::build(store, allContactKeysMask(), true, &memo).complete);
    ASSERT_TRUE(QDir(root).removeRecursively());
    QFile blocker(root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (ContactHashMemo *withMemo : {static_cast<ContactHashMemo *>(nullptr), &memo}) {
        const RefreshStoreList::Result list = RefreshStoreList::build(store, allContactKeysMask(), true, withMemo);
        EXPECT_FALSE(list.complete);
        EXPECT_FALSE(list.error.isEmpty());
    }
}

// Remembered hashes must never outlive the cards they were made from: after
// edits from outside, a listing with the memo is the listing without it.
TEST_F(StoreListTest, RememberedHashesFollowEditsFromOutside)
{
    writeSmallTree();
    // Enough unchanged contacts that the changed ones are fetched one by
    // one rather than with their whole container.
    for (const QString &name : {QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4")})
        writeCard(QStringLiteral("default"), name, {QStringLiteral("FN:") + name, QStringLiteral("N:;") + name + QStringLiteral(";;;")});
    ContactStore store(root);
    ContactHashMemo memo;
    const QStringList first = described(RefreshStoreList::build(store, allContactKeysMask(), true, &memo));
    EXPECT_EQ(memo.size(), 10); // eight unified contacts and both cards of the linked one
    EXPECT_EQ(described(RefreshStoreList::build(store, allContactKeysMask(), true, &memo)), first);

    writeCard(QStringLiteral("work"), QStringLiteral("linked"),
              {QStringLiteral("FN:Lea Link"), QStringLiteral("N:Link;Lea;;;"),
               QStringLiteral("EMAIL;TYPE=home:lea@home.example")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"), QStringLiteral("EMAIL:ben@example.com")});
    removeCard(QStringLiteral("work"), QStringLiteral("dora"));
    writeCard(QStringLiteral("default"), QStringLiteral("eve"), {QStringLiteral("FN:Eve"), QStringLiteral("N:;Eve;;;")});
    store.rescan();

    const RefreshStoreList::Result whole = RefreshStoreList::build(store, allContactKeysMask(), true);
    const QStringList fresh = described(whole);
    const RefreshStoreList::Result remembered = RefreshStoreList::build(store, allContactKeysMask(), true, &memo);
    EXPECT_EQ(described(remembered), fresh);

    // The contacts the listing fetched to hash are handed on with it, each
    // under its entry's identifier and as hashed, for their rows to be
    // written from: the edited and new ones. A listing that fetched every
    // contact hands on none of them.
    QStringList fetched = remembered.fetchedUnified.keys();
    fetched.sort();
    EXPECT_EQ(fetched, (QStringList{QStringLiteral("ben"), QStringLiteral("eve"), QStringLiteral("linked")}));
    EXPECT_EQ(remembered.fetchedCards.keys(), QStringList{QStringLiteral("linked@work/linked.vcf")});
    for (const RefreshObj &entry : remembered.entries) {
        const QHash<QString, StoreContact> &handed =
            entry.contactType() == 2 ? remembered.fetchedCards : remembered.fetchedUnified;
        if (handed.contains(entry.contactId()))
            EXPECT_EQ(ContentHash::contentHashOfContact(handed.value(entry.contactId())), entry.hash())
                << qPrintable(entry.contactId());
    }
    EXPECT_TRUE(whole.fetchedUnified.isEmpty());
    EXPECT_EQ(fresh.size(), first.size());
    // The edited contacts have new hashes (the linked one in its unified
    // rows and its edited card), the untouched ones keep theirs.
    for (const QString &entry : fresh) {
        if (entry.startsWith(QStringLiteral("ben ")) || entry.startsWith(QStringLiteral("linked "))
            || entry.startsWith(QStringLiteral("linked@work/"))) {
            EXPECT_FALSE(first.contains(entry)) << qPrintable(entry);
        } else if (entry.startsWith(QStringLiteral("anna ")) || entry.startsWith(QStringLiteral("linked@default/"))) {
            EXPECT_TRUE(first.contains(entry)) << qPrintable(entry);
        }
    }

    // Hashes made with other keys are not taken for these.
    const ContactKeys fewer = ContactKeys(ContactKey::GivenName) | ContactKey::FamilyName;
    EXPECT_EQ(described(RefreshStoreList::build(store, fewer, true, &memo)),
              described(RefreshStoreList::build(store, fewer, true)));
}

// Files named apart from their UIDs, UIDs on both sides of the surrogates,
// and contacts linked over two and three containers: the listing is in the
// table's key order with every card of a linked contact named by place, also after
// cards of linked contacts went and came; remembered hashes give the same
// listing and keep only contacts still there.
TEST_F(StoreListTest, LinksThatComeAndGoAreListedInKeyOrderWithAndWithoutRememberedHashes)
{
    const auto card = [this](const QString &container, const QString &file, const QString &uid) {
        writeContainerFile(container, file,
                           QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:%1 %2\r\nUID:%1\r\nEND:VCARD\r\n")
                               .arg(uid, file));
    };
    writeContainerFile(QStringLiteral("b"), QStringLiteral("type"), QStringLiteral("carddav"));
    const QString high = QString(QChar(0xFFFD)) + QStringLiteral("x");
    const QString beyond = QStringLiteral("\U0001F600");
    card(QStringLiteral("a"), QStringLiteral("1.vcf"), QStringLiteral("zed"));
    card(QStringLiteral("a"), QStringLiteral("2.vcf"), QStringLiteral("amy"));
    card(QStringLiteral("a"), beyond + QStringLiteral(".vcf"), beyond);
    card(QStringLiteral("a"), high + QStringLiteral(".vcf"), high);
    card(QStringLiteral("a"), QStringLiteral("5.vcf"), QStringLiteral("lin"));
    card(QStringLiteral("b"), QStringLiteral("lin.vcf"), QStringLiteral("lin"));
    card(QStringLiteral("b"), QStringLiteral("amy2.vcf"), QStringLiteral("amy"));
    card(QStringLiteral("c"), QStringLiteral("0.vcf"), QStringLiteral("lin"));
    ContactStore store(root);
    ContactHashMemo memo;
    const auto listed = [&store](ContactHashMemo *withMemo) {
        const RefreshStoreList::Result list = RefreshStoreList::build(store, allContactKeysMask(), true, withMemo);
        EXPECT_TRUE(list.complete);
        return described(list);
    };
    const auto keys = [](const QStringList &entries) {
        QStringList out;
        for (const QString &entry : entries)
            out.append(entry.section(QLatin1Char(' '), 0, 2));
        return out;
    };

    const QStringList first = listed(&memo);
    EXPECT_EQ(keys(first), (QStringList{QStringLiteral("amy a 1"), QStringLiteral("amy b 1"),
                                        QStringLiteral("amy@a/2.vcf a 2"), QStringLiteral("amy@b/amy2.vcf b 2"),
                                        QStringLiteral("lin a 1"), QStringLiteral("lin b 1"), QStringLiteral("lin c 1"),
                                        QStringLiteral("lin@a/5.vcf a 2"), QStringLiteral("lin@b/lin.vcf b 2"),
                                        QStringLiteral("lin@c/0.vcf c 2"),
                                        QStringLiteral("zed a 0"), high + QStringLiteral(" a 0"),
                                        beyond + QStringLiteral(" a 0")}));
    EXPECT_EQ(first, listed(nullptr));
    EXPECT_EQ(memo.size(), 10); // five unified contacts and the five cards of the linked ones

    // The first card of "lin" goes, "amy" is left with one card (named by
    // its UID again, with no individual row), and "zed" gets a second one.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/a/5.vcf")));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/a/2.vcf")));
    card(QStringLiteral("c"), QStringLiteral("9.vcf"), QStringLiteral("zed"));
    store.rescan();
    const QStringList after = listed(&memo);
    EXPECT_EQ(keys(after), (QStringList{QStringLiteral("amy b 0"), QStringLiteral("lin b 1"),
                                        QStringLiteral("lin c 1"), QStringLiteral("lin@b/lin.vcf b 2"),
                                        QStringLiteral("lin@c/0.vcf c 2"), QStringLiteral("zed a 1"),
                                        QStringLiteral("zed c 1"), QStringLiteral("zed@a/1.vcf a 2"),
                                        QStringLiteral("zed@c/9.vcf c 2"), high + QStringLiteral(" a 0"),
                                        beyond + QStringLiteral(" a 0")}));
    EXPECT_EQ(after, listed(nullptr));
    EXPECT_EQ(memo.size(), 9);
}
