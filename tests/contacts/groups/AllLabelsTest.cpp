/*
 * Checks how e-mail addresses and phone numbers are counted per label. The AllLabelsTest cases
 * write vCards, open the store through the fixture and call readAllLabels, whose result holds the
 * phone counts at index 0 and the e-mail counts at index 1. Mode 0 fills both maps, 1 only the
 * phones and 2 only the e-mails. Where a memo is passed, the same question is also asked without
 * one, and the two answers must agree.
 */
#include "ContactDataFixture.h"

#include "contacts/AllLabels.h"
#include "core/GlobalLoc.h"
#include "contacts/LabelCensusMemo.h"
#include "core/StoredFormats.h"
#include "contactstore/StoreLabels.h"

namespace {

// Reduces a label map to label and count, so that one comparison covers the whole result and an
// unexpected label fails too. Each entry must also be stored under its own label.
QMap<QString, qint64> counts(const AllLabels::LabelMap &map)
{
    QMap<QString, qint64> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        EXPECT_EQ(it.key(), it->label());
        out.insert(it.key(), it->counter());
    }
    return out;
}

} // namespace

class AllLabelsTest : public ContactDataTest
{
protected:
    void SetUp() override
    {
        ContactDataTest::SetUp();
        writeDefaultTree();
        openStore();
    }
};

TEST_F(AllLabelsTest, CountsNonEmptyValuesPerLabelOverVisibleContainers)
{
    const QList<AllLabels::LabelMap> both = AllLabels::readAllLabels(0, services.get());
    ASSERT_EQ(both.size(), 2);
    const QString email = GlobalLoc::localized(QStringLiteral("Email"));
    // anna: two work addresses; ben: one without label and one empty; eve
    // and lea (linked, counted in each container holding it): work; dora: a
    // custom label.
    EXPECT_EQ(counts(both.at(1)), (QMap<QString, qint64>{{StoreLabels::Work, 2 + 1 + 2},
                                                         {email, 1},
                                                         {QStringLiteral("Club"), 1}}));
    // Lea's one phone number has no label and goes under "#". It is on her card in default, but
    // she counts in default and in work, which makes 2.
    EXPECT_EQ(counts(both.at(0)), (QMap<QString, qint64>{{StoreLabels::Mobile, 1}, {QStringLiteral("#"), 2}}));
}

TEST_F(AllLabelsTest, HiddenContainersAndUnaskedMapsStayOut)
{
    // Hides both exch and work, their identifiers joined by "£§-" in one text.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"),
                                                QStringLiteral("exch£§-work"));
    const QList<AllLabels::LabelMap> emails = AllLabels::readAllLabels(2, services.get());
    EXPECT_TRUE(emails.at(0).isEmpty());
    EXPECT_EQ(counts(emails.at(1)).value(StoreLabels::Work), 2 + 1) << "anna twice, lea once";

    const QList<AllLabels::LabelMap> phones = AllLabels::readAllLabels(1, services.get());
    EXPECT_TRUE(phones.at(1).isEmpty());
    EXPECT_FALSE(phones.at(0).isEmpty());

    // Without a store the result still holds two maps, both empty.
    services->setCnContactStore(nullptr);
    const QList<AllLabels::LabelMap> none = AllLabels::readAllLabels(0, services.get());
    EXPECT_TRUE(none.at(0).isEmpty() && none.at(1).isEmpty());
}

// A remembered census stands only while the store and the hidden containers
// are what it was counted from.
TEST_F(AllLabelsTest, ARememberedCensusFollowsEditsAndHiddenContainers)
{
    LabelCensusMemo memo;
    const auto census = [&](LabelCensusMemo *m) { return counts(AllLabels::readAllLabels(2, services.get(), m).at(1)); };
    EXPECT_EQ(census(&memo), census(nullptr));
    EXPECT_EQ(census(&memo).value(StoreLabels::Work), 5);

    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("N:Brun;Ben;;;"),
               QStringLiteral("EMAIL;TYPE=work:ben@work.example")});
    store->rescan();
    EXPECT_EQ(census(&memo), census(nullptr));
    // Ben's unlabelled address became a work address, so 5 becomes 6.
    EXPECT_EQ(census(&memo).value(StoreLabels::Work), 6);

    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QStringLiteral("default"));
    EXPECT_EQ(census(&memo), census(nullptr));
    EXPECT_EQ(census(&memo).value(StoreLabels::Work), 2) << "eve and lea's card at work";

    // Labels kept for e-mail addresses say nothing of phone numbers.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("settingsHiddenSources"), QString());
    writeCard(QStringLiteral("work"), QStringLiteral("dora"),
              {QStringLiteral("FN:Dora Dach"), QStringLiteral("N:Dach;Dora;;;"), QStringLiteral("TEL;TYPE=cell:+41 79 000 00 09")});
    store->rescan();
    // The memo was last used for e-mails (2), so each turn asks with another mode than the one
    // before it: phones, both, then e-mails.
    for (const qint64 mode : {1, 0, 2}) {
        const QList<AllLabels::LabelMap> remembered = AllLabels::readAllLabels(mode, services.get(), &memo);
        const QList<AllLabels::LabelMap> fresh = AllLabels::readAllLabels(mode, services.get());
        EXPECT_EQ(counts(remembered.at(0)), counts(fresh.at(0))) << mode;
        EXPECT_EQ(counts(remembered.at(1)), counts(fresh.at(1))) << mode;
    }
}

// Short counts are filled with zeros on the left, long ones lose their leading digits.
TEST(LabelsAllObj, CounterAsSevenDigits)
{
    LabelsAllObj label;
    label.setCounter(42);
    EXPECT_EQ(label.stringCounter7(), QStringLiteral("0000042"));
    label.setCounter(123456789);
    EXPECT_EQ(label.stringCounter7(), QStringLiteral("3456789"));
}
