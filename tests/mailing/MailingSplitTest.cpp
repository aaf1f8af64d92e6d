/*
 * Checks how a recipient count and a maximum become slider values, pages and e-mails, and how
 * stored rows become the To, Cc and Bcc lists behind them. It all runs on lists in memory, built
 * either directly by a helper or from stored address texts. Pages and e-mails are counted from 1.
 * The limit holds for an e-mail as a whole, so the tests add up its three lists.
 */
#include "QtPrinters.h"

#include "mailing/MailingFormats.h"
#include "mailing/MailingSplit.h"
#include "mailing/RecipientLists.h"

#include <gtest/gtest.h>

namespace {

// Two digits with a leading zero make text order equal number order up to 99, so sorted lists keep
// the order in which they were built.
QStringList addresses(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1%2@x.org").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
    return out;
}

// The three lists stay as given; the combined list is sorted and holds each address once, with the
// repeated ones noted in the first duplicates slot.
RecipientLists listsOf(const QStringList &to, const QStringList &cc = {}, const QStringList &bcc = {})
{
    RecipientLists lists;
    lists.to = to;
    lists.cc = cc;
    lists.bcc = bcc;
    lists.all = RecipientLists::sortedUnique(to + cc + bcc, &lists.duplicates[0]);
    return lists;
}

} // namespace

TEST(MailingSplitTest, SliderAndMaximumFollowTheRecipientCount)
{
    struct Case
    {
        const char *what;
        qint64 recipients;
        qint64 maximum;
        qint64 step;
        qint64 shownMaximum;
        int position;
        int ticks;
    };
    // With 25 recipients in steps of 5, a maximum of 10 is the second of five ticks, a quarter of
    // the way, so 25. With 250 in steps of 25, 100 is the fourth of ten ticks, three ninths, cut
    // to 33. A maximum above the recipient count comes down to a multiple of the step: 10 becomes
    // 6 for seven recipients. One below the step becomes 1 at position 0.
    const QList<Case> cases = {
        {"25 with maximum 10", 25, 10, 5, 10, 25, 5},
        {"3 with maximum 10", 3, 10, 2, 2, 100, 2},
        {"7 with maximum 10", 7, 10, 2, 6, 80, 3},
        {"maximum below the step", 30, 3, 5, 1, 0, 6},
        {"250 recipients", 250, 100, 25, 100, 33, 10},
    };
    for (const Case &c : cases) {
        const MailingSplit::Slider slider = MailingSplit::sliderFor(c.recipients, c.maximum);
        EXPECT_EQ(slider.step, c.step) << c.what;
        EXPECT_EQ(slider.maxNumber, c.shownMaximum) << c.what;
        EXPECT_EQ(slider.position, c.position) << c.what;
        EXPECT_EQ(slider.ticks, c.ticks) << c.what;
    }
    // Three recipients: the slider at 0 gives one recipient per e-mail.
    EXPECT_EQ(MailingSplit::maximumForPosition(3, 0), 1);
    EXPECT_EQ(MailingSplit::maximumForPosition(3, 100), 2);
    // A tick gives back the maximum it stands for.
    for (qint64 maximum : {10, 15, 20, 25})
        EXPECT_EQ(MailingSplit::maximumForPosition(25, MailingSplit::sliderFor(25, maximum).position), maximum);
}

TEST(MailingSplitTest, EveryEmailCountsToCcAndBccTogether)
{
    const RecipientLists twentyFive = listsOf(addresses(QStringLiteral("t"), 25));
    // The settings are the split switch, the maximum and whether all go as Bcc, in that order.
    const MailingSplit::Settings byTen{true, 10, false};
    EXPECT_EQ(MailingSplit::numberOfEmails(twentyFive, byTen), 3);
    EXPECT_EQ(MailingSplit::numberOfPages(twentyFive, byTen), 3);
    QList<qsizetype> pageSizes;
    for (qint64 page = 1; page <= 3; ++page)
        pageSizes.append(MailingSplit::pageEntries(twentyFive, byTen, MailingSplit::Shown::To, page).size());
    EXPECT_EQ(pageSizes, QList<qsizetype>({10, 10, 5}));
    // Page 2 starts at index 10, as pages count from 1 and indexes from 0.
    EXPECT_EQ(MailingSplit::pageEntries(twentyFive, byTen, MailingSplit::Shown::To, 2), twentyFive.to.mid(10, 10));

    // To 12 and Cc 3 with at most 4: 15 recipients in 4 e-mails, none above 4.
    const RecipientLists mixed = listsOf(addresses(QStringLiteral("t"), 12), addresses(QStringLiteral("c"), 3));
    for (bool allAsBcc : {false, true}) {
        const MailingSplit::Settings byFour{true, 4, allAsBcc};
        ASSERT_EQ(MailingSplit::numberOfEmails(mixed, byFour), 4) << allAsBcc;
        QStringList sent;
        for (qint64 k = 1; k <= 4; ++k) {
            const MailingSplit::Email mail = MailingSplit::email(mixed, byFour, k);
            EXPECT_LE(mail.size(), 4) << k;
            sent += mail.to + mail.cc + mail.bcc;
            if (allAsBcc) {
                EXPECT_TRUE(mail.to.isEmpty() && mail.cc.isEmpty()) << k;
            }
        }
        // Sending all as Bcc may change the order, so both sides are sorted. Comparing whole lists
        // still shows an address that is lost or sent twice.
        sent.sort();
        QStringList expected = mixed.to + mixed.cc;
        expected.sort();
        EXPECT_EQ(sent, expected) << allAsBcc;
    }
    // The twelve To addresses fill e-mails 1 to 3 with four each, which leaves the three Cc
    // addresses for the fourth.
    const MailingSplit::Email last = MailingSplit::email(mixed, {true, 4, false}, 4);
    EXPECT_EQ(last.to, QStringList());
    EXPECT_EQ(last.cc, mixed.cc);
    // Without the split everything goes in one e-mail.
    const MailingSplit::Email one = MailingSplit::email(mixed, {false, 4, false}, 1);
    EXPECT_EQ(one.size(), 15);
    EXPECT_EQ(MailingSplit::numberOfEmails(mixed, {false, 4, false}), 1);
    // An e-mail number past the last one gives an empty To list instead of failing.
    EXPECT_TRUE(MailingSplit::email(mixed, {false, 4, false}, 2).to.isEmpty());
}

TEST(MailingSplitTest, RecipientListsFromStoredRows)
{
    // This helper takes the send type before the state, and sets no label.
    const auto entry = [](const QString &address, qint64 sendType, qint64 state) {
        MailingAonObj aon;
        aon.setValue(address);
        aon.setSendType(sendType);
        aon.setState(state);
        return aon;
    };
    // Each row is a recipient's stored address text and the person's state. The fourth row has
    // state 0, so its found address stays out; the last repeats the first row's address to give a
    // duplicate within To.
    const QList<RecipientLists::Row> rows = {
        {MailingFormats::aonString({entry(QStringLiteral("b@x.org"), 1, 1)}), 1},
        {MailingFormats::aonString({entry(QStringLiteral("a@x.org"), 1, 1), entry(QStringLiteral("a@x.org"), 2, 1)}), 1},
        // One missing address among several leaves the recipient out.
        {MailingFormats::aonString({entry(QStringLiteral("gone@x.org"), 1, 0), entry(QStringLiteral("c@x.org"), 1, 1)}), 1},
        {MailingFormats::aonString({entry(QStringLiteral("off@x.org"), 1, 1)}), 0},
        {MailingFormats::aonString({entry(QStringLiteral("d@x.org"), 3, 1)}), 1},
        {MailingFormats::aonString({entry(QStringLiteral("b@x.org"), 1, 1)}), 1},
    };
    const RecipientLists lists = RecipientLists::fromRows(rows);
    EXPECT_EQ(lists.to, QStringList({QStringLiteral("a@x.org"), QStringLiteral("b@x.org")}));
    EXPECT_EQ(lists.cc, QStringList({QStringLiteral("a@x.org")}));
    EXPECT_EQ(lists.bcc, QStringList({QStringLiteral("d@x.org")}));
    EXPECT_EQ(lists.all, QStringList({QStringLiteral("a@x.org"), QStringLiteral("b@x.org"), QStringLiteral("d@x.org")}));
    // Slot 0 holds repeats across all lists: "a" is in To and Cc, "b" twice in To. Slot 1 looks at
    // To alone, so "a" is not in it.
    EXPECT_EQ(lists.duplicates.at(0), QStringList({QStringLiteral("a@x.org"), QStringLiteral("b@x.org")}));
    EXPECT_EQ(lists.duplicates.at(1), QStringList({QStringLiteral("b@x.org")}));
}
