/*
 * Covers the product list from its data to its rows: which entries the catalogue yields for a
 * language, the pure height and scroll rules, and the view built from given entries. Catalogue
 * tests pass the bundled table and a stand-alone text lookup, so they need no window. View tests
 * build a controller through list(), with a recording page in place of the real one. The open or
 * closed state lives in a stored setting that is read when a list is built, so tests set it before
 * calling list().
 */
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "kit/KitButton.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "settings/AppsCatalog.h"
#include "settings/AppsViewController.h"
#include "settings/AppsViewDelegate.h"

#include "WaitFor.h"

#include <QFile>
#include <QSignalSpy>

namespace {

QByteArray bundledTable()
{
    // EXPECT rather than ASSERT, since a fatal gtest assertion needs a function returning void. If
    // the file can't be opened, the tests go on with an empty table.
    QFile file(":/data/products.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList codes(const QList<AppsObj> &entries)
{
    QStringList out;
    for (const AppsObj &entry : entries)
        out << entry.appShort;
    return out;
}

// A table that describes only the keys it is given.
AppsCatalog::Lookup describing(const QStringList &codesWithText)
{
    // The codes are captured by value, so the lookup stays valid after the caller's temporary list
    // is gone. Returning the key unchanged is how a missing text is reported, and the catalogue
    // treats that as no description.
    return [codesWithText](const QString &key) {
        for (const QString &code : codesWithText) {
            if (key == AppsCatalog::descriptionKey(code))
                return QStringLiteral("About ") + code;
        }
        return key;
    };
}

// Stands in for the page that holds the list. It notes scroll targets and counts rebuild requests
// but does neither, so a list under test keeps its old views after a press.
struct RecordingPage : AppsViewDelegate
{
    QList<double> scrolledTo;
    int rebuilt = 0;
    void scrollToY(double y) override { scrolledTo << y; }
    void handleFooterView() override { ++rebuilt; }
};

class ProductListTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeToolBox();
    }
    std::unique_ptr<AppsViewController> list(const QList<AppsObj> &entries)
    {
        auto controller = std::make_unique<AppsViewController>();
        controller->setToolBox(box.get());
        // The controller gets a plain pointer to the fixture's page. That works because the
        // controllers are locals of the test body and so are destroyed before the fixture.
        controller->setParmDelegate(&page);
        controller->setArrayAppsDemo(entries);
        controller->view();
        return controller;
    }
    static QList<AppsObj> sample(int count)
    {
        QList<AppsObj> out;
        for (int i = 0; i < count; ++i)
            out << AppsObj::objWithTitle(QString("P%1").arg(i), "productLabels", 0, 1, QString("p%1").arg(i), "", "/p");
        return out;
    }

    RecordingPage page;
};

} // namespace

TEST(AppsCatalog, EntriesFollowTheInterfaceLanguage)
{
    const QByteArray table = bundledTable();
    const QStringList all{"vdm", "bdr", "lbp", "grm", "dup", "cln", "vrv", "brv", "spk", "cbk"};
    // Five everywhere (the mobile-only product is left out); one fewer for
    // Chinese.
    EXPECT_EQ(codes(AppsCatalog::entries(table, "fr", describing(all))),
              (QStringList{"bdr", "lbp", "grm", "dup", "cln"}));
    EXPECT_EQ(AppsCatalog::entries(table, "zh", describing(all)).size(), 4);
    // German adds three, two of them only with their description.
    EXPECT_EQ(AppsCatalog::entries(table, "de", describing(all)).size(), 8);
    // mid(5) skips the five entries common to all languages. With only vrv described, it is the
    // sole German addition left; the other two have dropped out.
    EXPECT_EQ(codes(AppsCatalog::entries(table, "de", describing({"vrv"}))).mid(5), QStringList{"vrv"});
    // English adds one, only with its description.
    EXPECT_EQ(AppsCatalog::entries(table, "en", describing({})).size(), 5);
    const QList<AppsObj> english = AppsCatalog::entries(table, "en", describing({"cbk"}));
    ASSERT_EQ(english.size(), 6);
    EXPECT_EQ(english.last().desc, "About cbk");
    // A common entry without a text stays in the list with an empty description, instead of
    // showing the raw key.
    EXPECT_EQ(english.first().desc, "");
}

TEST_F(ProductListTest, BundledEnglishTableDescribesItsOwnEntries)
{
    const QList<AppsObj> entries = AppsCatalog::bundledEntries("en");
    ASSERT_EQ(entries.size(), 6);
    for (const AppsObj &entry : entries)
        EXPECT_FALSE(entry.desc.isEmpty()) << entry.appShort.toStdString();
}

TEST(AppsViewControllerRules, HeightsTextLayoutAndScrollTarget)
{
    EXPECT_DOUBLE_EQ(AppsViewController::listHeight(8, false), 41);
    // Closed, only the header of 41 counts, whatever the number of entries. Open, each entry adds
    // 67: 41 + 536 = 577 for eight.
    EXPECT_DOUBLE_EQ(AppsViewController::listHeight(8, true), 41 + 8 * 67);
    const auto three = AppsViewController::textLayout(52);
    EXPECT_TRUE(three.smaller);
    EXPECT_DOUBLE_EQ(three.descriptionY, 25);
    EXPECT_DOUBLE_EQ(three.descriptionHeight, 36);
    EXPECT_DOUBLE_EQ(AppsViewController::textLayout(44).nameY, 3);
    // The description box does not simply follow the argument: 52 and 36 both give 36, while 18
    // gives 20.
    EXPECT_DOUBLE_EQ(AppsViewController::textLayout(36).descriptionHeight, 36);
    EXPECT_DOUBLE_EQ(AppsViewController::textLayout(18).descriptionHeight, 20);
    // Eight entries: T = 567. A page of 400 shows the header at the top; a
    // page of 900 scrolls so that the open section ends at its foot.
    EXPECT_DOUBLE_EQ(AppsViewController::scrollTargetOnOpen(8, 400, 135), 135);
    EXPECT_DOUBLE_EQ(AppsViewController::scrollTargetOnOpen(8, 900, 135), 135 + 567 - 900);
}

TEST_F(ProductListTest, ClosedListShowsTheHeaderOnlyAndOpeningRebuilds)
{
    Defaults::setInteger("showAppsDemo", 0);
    auto controller = list(sample(8));
    EXPECT_EQ(controller->view()->frame().size(), QSizeF(1000, 41));
    KitButton *header = qobject_cast<KitButton *>(controller->viewAppsDemo()->viewWithTag(99));
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame().width(), 600);

    // A press on the header stores the new state and scrolls at once, but the rebuild request may
    // arrive later through the event loop, hence the wait.
    controller->buttonAppPressed(header);
    EXPECT_EQ(Defaults::integer("showAppsDemo"), 1);
    EXPECT_EQ(page.scrolledTo.size(), 1);
    EXPECT_TRUE(vendaro::test::waitFor([this] { return page.rebuilt == 1; }));

    // The first controller still shows the closed layout, as the recording page rebuilds nothing.
    // A second one, built after the setting changed, shows the open list.
    auto open = list(sample(8));
    EXPECT_EQ(open->view()->frame().size(), QSizeF(1000, 41 + 8 * 67));
    EXPECT_DOUBLE_EQ(qobject_cast<KitButton *>(open->viewAppsDemo()->viewWithTag(99))->frame().width(), 460);
    // Pressing the header of an open list flips the setting back from 1 to 0.
    open->buttonAppPressed(qobject_cast<KitButton *>(open->viewAppsDemo()->viewWithTag(99)));
    EXPECT_EQ(Defaults::integer("showAppsDemo"), 0);
}

TEST_F(ProductListTest, ColumnsShowEditionsAndOnlyDesktopEditionsCanBePressed)
{
    Defaults::setInteger("showAppsDemo", 1);
    // The two numbers are the mobile and the desktop edition, in that order: 0 for none, 1 for
    // free, 2 for paid.
    auto controller = list({AppsObj::objWithTitle("Mobile only", "productLabels", 1, 0, "m", "", "/m"),
                            AppsObj::objWithTitle("Free", "productLabels", 0, 1, "f", "", "/f"),
                            AppsObj::objWithTitle("Paid", "productLabels", 2, 2, "p", "", "/p")});
    // Row containers carry tags in steps of 100, so entry 1 is found under 200. The button inside
    // has the plain entry number counted from one, here 2.
    const auto row = [&](int i) { return controller->viewAppsDemo()->viewWithTag((i + 1) * 100); };
    const auto freeNotes = [&](int i) {
        int count = 0;
        // Looks at direct children only; the row's labels are siblings of its button and not
        // inside it.
        for (KitView *view : row(i)->subviews()) {
            if (auto *label = qobject_cast<KitLabel *>(view); label && label->text() == "free")
                ++count;
        }
        return count;
    };
    // Mobile only: no button at all (there are no mobile store pages here).
    EXPECT_FALSE(row(0)->viewWithTag(1));
    // The note belongs to the mobile column here, so a row can say "free" without being pressable.
    EXPECT_EQ(freeNotes(0), 1);
    // A free desktop edition: a button up to the mobile column and "free".
    auto *button = qobject_cast<KitButton *>(row(1)->viewWithTag(2));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), QRectF(0, 0, 530, 67));
    EXPECT_EQ(freeNotes(1), 1);
    // Paid editions: check marks only.
    EXPECT_EQ(freeNotes(2), 0);

    // A press highlights the row's texts and images inside the button.
    controller->buttonAppHighlight(button);
    // Although only the button is passed in, the labels beside it in the same row must change too.
    // At least two are expected in this row.
    int highlighted = 0;
    for (KitView *view : row(1)->subviews()) {
        if (auto *label = qobject_cast<KitLabel *>(view); label && label->isHighlighted())
            ++highlighted;
    }
    EXPECT_GE(highlighted, 2);
    controller->buttonAppNormal(button);
    for (KitView *view : row(1)->subviews()) {
        if (auto *label = qobject_cast<KitLabel *>(view))
            EXPECT_FALSE(label->isHighlighted());
    }
}
