/*
 * Drives a list view through its data source and compares what comes out: row texts, section
 * headers, heights, placeholders and the marking of the displayed person. A test prepares the
 * stored cards first, then brings up the tool box, adjusts its settings and calls show(), which
 * builds the source and a 320 by 600 list around it. Calls coming back from the source are
 * recorded in fixture fields, so that they can be checked after the layout. Where a test changes
 * the search, the filter or the displayed person later, it reloads the list and lays it out again
 * before reading rows.
 */
#include "ListFixture.h"

#include "EventLoop.h"
#include "core/GlobalLoc.h"
#include "core/StoredFormats.h"
#include "core/Translations.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "list/ContactCellBuilder.h"
#include "list/ContactListSource.h"
#include "list/ContactRowGeometry.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// The contact list view over the list data of a fixture tree.
class ContactListViewTest : public ListFixture
{
protected:
    // The translations have to be in place before rows are built, since some tests compare
    // placeholder rows with their worded texts.
    void SetUp() override
    {
        ListFixture::SetUp();
        Translations::install();
    }

    // Builds a fresh source and list from the present settings, so a test sets zoom step, photos
    // and screen density before calling it. The callbacks are connected before the list gets its
    // source, so that calls made during the first layout are recorded too.
    void show()
    {
        source = std::make_unique<ContactListSource>(*toolBox, *model);
        source->showSysPrefButton = [this](bool shown, const QPointF &centre) {
            buttonShown = shown;
            buttonCentre = centre;
        };
        source->currentRowShown = [this](const IndexPath &path) { currentRows.append(path); };
        list = std::make_unique<ListView>(QRectF(0, 0, 320, 600));
        list->setDataSource(source.get());
        list->setDelegate(source.get());
        list->layoutIfNeeded();
    }

    // Reads the rows back as text. A contact is told by its name label; a row without one is a
    // placeholder and comes in brackets, so that a message cannot pass for a contact. Rows outside
    // the visible part are not read: at zoom step 4, three rows of 38 and two headers of 22 take
    // 158 of the 600 points, so they all fit.
    QStringList rowTexts()
    {
        QStringList texts;
        for (const IndexPath &path : list->indexPathsForVisibleRows()) {
            ListCell *cell = list->cellForRowAtIndexPath(path);
            if (auto *name = qobject_cast<KitLabel *>(cell->contentView()->viewWithTag(ContactCellBuilder::NameTag)))
                texts.append(name->text());
            else if (auto *noAccess = cell->contentView()->findChild<KitLabel *>(QStringLiteral("noAccessText")))
                texts.append(QStringLiteral("[") + noAccess->text() + QLatin1Char(']'));
            else
                texts.append(QStringLiteral("[") + cell->textLabel()->text() + QLatin1Char(']'));
        }
        return texts;
    }

    // Asks the source directly, not the list, so the header made here belongs to the caller and is
    // deleted once its title is read. The title label has to be the first subview.
    QString headerText(qint64 section)
    {
        KitView *header = source->tableViewViewForHeaderInSection(list.get(), section);
        if (!header)
            return QStringLiteral("(none)");
        const QString text = qobject_cast<KitLabel *>(header->subviews().value(0))->text();
        delete header;
        return text;
    }

    // Both names of each person begin with the same letter, so the sections are A and B by either
    // name. Within B the tests expect Bea Bolt before Ben Bach, an order that the surnames alone
    // would reverse.
    void writeThree()
    {
        writeCard(QStringLiteral("default"), QStringLiteral("a"), {QStringLiteral("FN:Anna Aebi"), QStringLiteral("N:Aebi;Anna;;;")});
        writeCard(QStringLiteral("default"), QStringLiteral("b"), {QStringLiteral("FN:Bea Bolt"), QStringLiteral("N:Bolt;Bea;;;")});
        writeCard(QStringLiteral("default"), QStringLiteral("c"), {QStringLiteral("FN:Ben Bach"), QStringLiteral("N:Bach;Ben;;;")});
    }

    // Declared before the list and therefore destroyed after it, because the list is given this
    // object as data source and delegate.
    std::unique_ptr<ContactListSource> source;
    std::unique_ptr<ListView> list;
    bool buttonShown = false;
    QPointF buttonCentre;
    // Collects the path of each call and is not cleared by show(), so its size counts the calls
    // since the fixture was made.
    QList<IndexPath> currentRows;
};

} // namespace

TEST_F(ContactListViewTest, RowsUnderLetteredHeaders)
{
    writeThree();
    start();
    toolBox->setSizeValueList(4);
    show();
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("Anna Aebi"), QStringLiteral("Bea Bolt"), QStringLiteral("Ben Bach")}));
    EXPECT_EQ(headerText(0), QStringLiteral("A"));
    EXPECT_EQ(headerText(1), QStringLiteral("B"));
    EXPECT_EQ(list->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).height(), 38);
    EXPECT_EQ(list->rectForHeaderInSection(0).height(), 22);
    EXPECT_FALSE(buttonShown);
}

// A header as wide as the list shows one shade from edge to edge, the part
// under its title included, in both appearances.
TEST_F(ContactListViewTest, SectionHeadersAreOneShadeAcrossTheList)
{
    writeThree();
    start();
    toolBox->setSizeValueList(4);
    show();
    for (const bool dark : {false, true}) {
        // The appearance is set before the header is made, and each pass makes a new one.
        toolBox->setDarkMode(dark);
        std::unique_ptr<KitView> header(source->tableViewViewForHeaderInSection(list.get(), 0));
        ASSERT_TRUE(header);
        // Two points on the middle line of the 22-point header are compared, one at half its width
        // and one near its right end. The frame is wider than the 320-point list, so both points
        // lie well inside.
        header->setFrame(QRectF(0, 0, 399, 22));
        const QImage image = header->grab().toImage();
        EXPECT_EQ(image.pixelColor(200, 11), image.pixelColor(380, 11)) << (dark ? "dark" : "light");
    }
}

// Before the first list, a sample of the rows is drawn off screen so that
// the first list finds its fonts and images ready. The sample leaves no
// window and no view behind, and the first list then shows its own rows.
TEST_F(ContactListViewTest, DrawingASampleBeforeTheFirstListLeavesNothingBehind)
{
    writeThree();
    // assemble() takes the place of start() here because the sample has to be drawn before the
    // first list; the test waits for the address book itself further down.
    assemble();
    toolBox->setSizeValueList(4);
    show();
    // Collected as a set, so that a different order of the same windows does not count as a
    // change.
    const auto windows = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return QSet<QWidget *>(all.cbegin(), all.cend());
    };
    const QSet<QWidget *> windowsBefore = windows();
    const QList<KitView *> views = list->subviews();
    int steps = 1;
    // The steps are numbered from 0, and a false result ends the loop. Steps 0 and 1 return true
    // and raise the counter to 3, step 2 returns false, so the counter equals the number of calls
    // made.
    while (source->prepareRowDrawing(list.get(), steps - 1))
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(windows(), windowsBefore);
    EXPECT_EQ(list->subviews(), views);

    // Gives the address book at most five seconds. The event loop has to run meanwhile, and the
    // assertion after the loop tells readiness from a timeout.
    QDeadlineTimer deadline(5000);
    while (!toolBox->addressBookReady() && !deadline.hasExpired())
        vendaro::test::spin(10);
    ASSERT_TRUE(toolBox->addressBookReady());
    // The model is refreshed before the list is reloaded, as the list was laid out by show() when
    // there were no contacts to show.
    refreshNow();
    list->reloadData();
    list->layoutIfNeeded();
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("Anna Aebi"), QStringLiteral("Bea Bolt"), QStringLiteral("Ben Bach")}));
}

// A row without a photo shows the placeholder at the pixels of a row's
// photo, so that it is drawn as it is, not scaled at every paint; on a
// high-density screen too, and for a company as for a person.
TEST_F(ContactListViewTest, APlaceholderPhotoComesAtTheSizeOfTheRowsPhoto)
{
    writeThree();
    // A fourth card, marked as a company, gives the loop below both kinds of placeholder; it is
    // recognised there by its name.
    writeCard(QStringLiteral("default"), QStringLiteral("d"), {QStringLiteral("FN:Acme"), QStringLiteral("ORG:Acme"),
                                                                QStringLiteral("X-ABShowAs:COMPANY")});
    start();
    toolBox->setSizeValueList(4);
    toolBox->setShowPhotoInList(true);
    for (const bool highDensity : {false, true}) {
        // The density is changed before show() so that the new rows are built for it.
        toolBox->setRetina(highDensity);
        show();
        const QSize pixels = ContactRowGeometry::photoPixels(4, toolBox->roundPhotos(), highDensity);
        const QList<IndexPath> rows = list->indexPathsForVisibleRows();
        ASSERT_EQ(rows.size(), 4);
        for (const IndexPath &path : rows) {
            KitView *content = list->cellForRowAtIndexPath(path)->contentView();
            auto *photo = qobject_cast<KitImageView *>(content->viewWithTag(ContactCellBuilder::PhotoTag));
            auto *name = qobject_cast<KitLabel *>(content->viewWithTag(ContactCellBuilder::NameTag));
            ASSERT_TRUE(photo && name);
            const bool company = name->text() == QStringLiteral("Acme");
            // The image size counts device pixels, so the ratio is checked apart from it: an image
            // of the right size with the wrong ratio would still be scaled when painted.
            EXPECT_EQ(photo->image().size(), pixels) << qPrintable(name->text());
            EXPECT_EQ(photo->image().devicePixelRatio(), highDensity ? 2 : 1);
            EXPECT_EQ(photo->image(), ContactCellBuilder::placeholderPhoto(!company, pixels, highDensity ? 2 : 1))
                << qPrintable(name->text());
        }
    }
    // If the two pictures were equal, the comparison in the loop could not tell a person's
    // placeholder from a company's.
    EXPECT_NE(ContactCellBuilder::placeholderPhoto(true, QSize(40, 40), 1),
              ContactCellBuilder::placeholderPhoto(false, QSize(40, 40), 1));
}

TEST_F(ContactListViewTest, ThePlaceholderSaysWhyNoRowIsShown)
{
    writeThree();
    start();
    toolBox->setSearchInName(true);
    // No name contains this text, so the search empties the list and one placeholder row has to
    // give the reason.
    ASSERT_TRUE(searchNow(0, QStringLiteral("zzz")));
    show();
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("[%1]").arg(GlobalLoc::localized(QStringLiteral("area-notfound")))});
    EXPECT_EQ(headerText(0), QStringLiteral("(none)"));

    // The filter now names a group that does not exist, and the empty search text lifts the
    // search. The list stays empty for another reason, and the placeholder text has to change with
    // it.
    StoredFormats::writeUserDefaultsStringValue(QStringLiteral("areaCombinedGroups"), QStringLiteral("no-such-group"));
    ASSERT_TRUE(searchNow(0, QString()));
    list->reloadData();
    list->layoutIfNeeded();
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("[All contacts are hidden by the group filter]")});
    EXPECT_EQ(panel.groupItem, QStringLiteral("1"));
}

TEST_F(ContactListViewTest, WithoutContactAccessOneTallRowAsksForIt)
{
    // A plain file where the folder of the address books should be.
    const QString notAFolder = folder + QStringLiteral("/not-a-folder");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Set before start(), so that the tool box meets the unusable path when it opens the address
    // books.
    qputenv("VENDARO_CONTACTS", notAFolder.toUtf8());
    start();
    ASSERT_FALSE(source);
    show();
    ASSERT_FALSE(source->contactAccess());
    const QRectF row = list->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
    EXPECT_GE(row.height(), 100);
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("[") + toolBox->textGrantContacts() + QLatin1Char(']')});
    EXPECT_TRUE(buttonShown);
    // The button stands below the text, inside the row.
    const auto *text = list->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))
                           ->contentView()
                           ->findChild<KitLabel *>(QStringLiteral("noAccessText"));
    ASSERT_TRUE(text);
    // Half the list width of 320.
    EXPECT_EQ(buttonCentre.x(), 160);
    // Ten points above and below the button's centre have to stay clear of the text and within the
    // row.
    EXPECT_GT(buttonCentre.y() - 10, text->frame().bottom());
    EXPECT_LT(buttonCentre.y() + 10, row.height());
    EXPECT_EQ(headerText(0), QStringLiteral("(none)"));
}

TEST_F(ContactListViewTest, TheRowOfThePersonOnTheRightAsksToBeSelectedAgain)
{
    writeThree();
    start();
    show();
    // Card b is Bea Bolt, the first row of section B, hence row 0 of section 1 in the checks
    // below. The list was already laid out without a displayed person, so it needs the reload.
    source->setDisplaying(QStringLiteral("b"), 0);
    list->reloadData();
    list->layoutIfNeeded();
    // Exactly one call also shows that the layout in show(), made before a person was set,
    // reported nothing.
    ASSERT_EQ(currentRows.size(), 1);
    EXPECT_EQ(currentRows.first(), IndexPath::indexPathForRow(0, 1));
    // The suffix keeps the cells of the current row apart from ordinary cells when cells are
    // reused.
    EXPECT_TRUE(list->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 1))->reuseIdentifier().endsWith(QLatin1String("-current")));
}
