/*
 * Runs photo imports on files made for each test and checks where the images end up. In mode 0
 * they enter the shared pool and the mailing's photo list; in the person modes the image data goes
 * back through a callback and the pool stays empty. Imports finish in the background, so a test
 * waits for importRunning to turn false before it looks at the pool, the row or the callback data.
 */
#include "MailingFixture.h"

#include "EventLoop.h"
#include "WaitFor.h"
#include "contactstore/StoreContact.h"
#include "core/Translations.h"
#include "foundation/Defaults.h"
#include "mailing/PhotoPool.h"
#include "mailing/TableMailingObj.h"
#include "person/PhotoViewController.h"
#include "person/PhotoWindowController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QSlider>
#include <QtEndian>


using vendaro::test::waitFor;

namespace {

// Holds one mailing, one photo window and the records of its callbacks. Source files go to a
// folder of their own below the fixture's folder, apart from the copies the import makes.
class PhotoWindowTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        Translations::install(QStringLiteral("en"));
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, photos, photosize) values (4, 'm', '', 100)"));
        mailing.setRunNr(4);
        mailing.setSizePhoto(100);
        source = folder + QStringLiteral("/source");
        QDir().mkpath(source);
    }
    void TearDown() override
    {
        // The window must outlive its import, so the wait comes before the reset.
        ASSERT_TRUE(waitFor([] { return !PhotoWindowController::importRunning(); }));
        window.reset();
        vendaro::test::spin();
        MailingFixture::TearDown();
    }

    // At 120 by 90 pixels the image is larger than a thumbnail may be, so an import has to shrink
    // it. The file format follows from the extension in the name.
    QString makeImage(const QString &name, QColor color)
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(color);
        const QString path = source + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The writer starts with a first page, so newPage is called only from the second one on. The
    // painter is declared after the writer and therefore destroyed first, which ends the drawing
    // before the writer closes the file.
    QString makePdf(const QString &name, int pages)
    {
        const QString path = source + QLatin1Char('/') + name;
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("page %1").arg(i + 1));
        }
        return path;
    }

    // The mode decides which target and callbacks are set: mode 0 gets the mailing record, the
    // recount and the button switch, other modes the person and the callback for image data. All
    // of it is in place before the window is shown.
    PhotoWindowController &open(qint64 mode, const PersonObj &person = PersonObj())
    {
        window = std::make_unique<PhotoWindowController>();
        window->setToolBox(box.get());
        window->setParmMode(mode);
        if (mode == 0) {
            window->setTableMailingObj(&mailing);
            window->setDetermineText([this] { ++recounts; });
            window->setEnableMailingButtons([this](bool enable) { enables << enable; });
        } else {
            window->setPersonObj(person);
            window->setParmControlBack([this](const std::optional<StoreContact> &, const QByteArray &data) {
                handedOver << data;
            });
        }
        window->showWindow();
        window->windowSizeAndPos();
        return *window;
    }

    // Returns only after the whole import has ended, so callers can check results straight away. A
    // failed ASSERT leaves this helper but not the calling test.
    void import(const QStringList &paths)
    {
        ASSERT_TRUE(window->importFiles(paths));
        ASSERT_TRUE(waitFor([] { return !PhotoWindowController::importRunning(); }));
    }

    QString stored(const char *column)
    {
        return rows(QStringLiteral("select %1 from tableMailing where nrrun=4").arg(QLatin1String(column))).value(0);
    }

    TableMailingObj mailing;
    std::unique_ptr<PhotoWindowController> window;
    QString source;
    int recounts = 0;
    // Records each enable or disable of the mailing buttons in order; one import is expected to
    // give false, then true.
    QList<bool> enables;
    // One entry for each call of the person callback; an empty array stands for a removed image.
    QList<QByteArray> handedOver;
};

TEST_F(PhotoWindowTest, ImportsEnterThePoolWithThumbnailsAndPdfPagesAsPng)
{
    const QString photo = makeImage(QStringLiteral("Sommer.JPG"), Qt::red);
    const QString threePages = makePdf(QStringLiteral("flyer.pdf"), 3);
    const QString onePage = makePdf(QStringLiteral("card.pdf"), 1);
    open(0);
    ASSERT_TRUE(window->importFiles({photo, threePages, onePage}));
    // The end of an import is handed to this thread, so it still counts here.
    EXPECT_TRUE(PoolWindowController::anyImportRunning()) << "sending waits for a photo import too";
    ASSERT_TRUE(waitFor([] { return !PhotoWindowController::importRunning(); }));
    EXPECT_FALSE(PoolWindowController::anyImportRunning());
    // One number for the photo, three for the flyer's pages and one for the card make five. Page
    // names carry page and page count, as in "flyer_2_3.png", while a PDF with a single page gets
    // no suffix.
    EXPECT_EQ(PhotoPool::numbers(), QList<qint64>({1, 2, 3, 4, 5}));
    const QStringList names = {PhotoPool::fileName(1), PhotoPool::fileName(2), PhotoPool::fileName(3),
                               PhotoPool::fileName(4), PhotoPool::fileName(5)};
    EXPECT_EQ(names, QStringList({QStringLiteral("Sommer.JPG"), QStringLiteral("flyer_1_3.png"),
                                  QStringLiteral("flyer_2_3.png"), QStringLiteral("flyer_3_3.png"),
                                  QStringLiteral("card.png")}));
    QFile original(photo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile copy(PhotoPool::dataPath(1));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // An image file is copied byte for byte and not encoded again; only PDF pages are turned into
    // PNG.
    EXPECT_EQ(copy.readAll(), original.readAll());
    EXPECT_EQ(QImageReader(PhotoPool::dataPath(3)).format(), QByteArray("png"));
    const QImage thumbnail(PhotoPool::thumbnailPath(1));
    EXPECT_LE(thumbnail.width(), 94);
    EXPECT_LE(thumbnail.height(), 74);
    EXPECT_EQ(Defaults::integer(QStringLiteral("import-bytes1")), QFileInfo(photo).size());
    // Each number stands between ">" and "<", with a slash between entries. Row and record must
    // carry the same list.
    EXPECT_EQ(stored("photos"), QStringLiteral(">1</>2</>3</>4</>5<"));
    EXPECT_EQ(mailing.photos(), QStringLiteral(">1</>2</>3</>4</>5<"));
    EXPECT_EQ(enables, QList<bool>({false, true}));
    EXPECT_TRUE(window->tile(2)->parmEditable());
}

TEST_F(PhotoWindowTest, RemovingAnEntryLeavesTheOthersAndTheSliderStoresTheSize)
{
    open(0);
    import({makeImage(QStringLiteral("a.png"), Qt::red), makeImage(QStringLiteral("b.png"), Qt::green),
            makeImage(QStringLiteral("c.png"), Qt::blue)});
    box->setDeleteAlwaysOk(true);
    // The path is taken while entry 2 still exists, so the check afterwards is about the file it
    // really had.
    const QString data2 = PhotoPool::dataPath(2);
    window->buttonRemovePressed(window->tile(2));
    EXPECT_EQ(Defaults::string(QStringLiteral("import-all")), QStringLiteral(">1</>3<"));
    EXPECT_FALSE(QFile::exists(data2));
    EXPECT_EQ(stored("photos"), QStringLiteral(">1</>3<"));
    // Tile 1 was selected by its import, so this call takes it out of the mailing's list:
    // ">1</>3<" becomes ">3<".
    window->selectionChangedForItem(window->tile(1));
    EXPECT_EQ(stored("photos"), QStringLiteral(">3<"));
    window->sliderImageSize()->setValue(55);
    EXPECT_EQ(stored("photosize"), QStringLiteral("55"));
    EXPECT_EQ(mailing.sizePhoto(), 55);
    // The removal, the changed selection and the slider account for three; the import may add
    // more, so only a lower bound is checked.
    EXPECT_GE(recounts, 3);
}

// The usual bitwise CRC-32 that PNG chunks carry. Subtracting the lowest bit from zero gives a
// mask of all ones or all zeros, so the polynomial is applied only when that bit is set.
quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a picture far beyond the decoding limit.
QByteArray hugePng()
{
    // The explicit lengths matter: without them a literal would end at its first zero byte, and
    // the bytes appended below contain several.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian<quint32>(100000, size);
    qToBigEndian<quint32>(100000, size + 4);
    ihdr.append(size, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    char length[4];
    // The length counts the data alone: 4 bytes of width, 4 of height and 5 more make 13. The
    // checksum below also covers the chunk's type name, which is why it runs over all of ihdr.
    qToBigEndian<quint32>(13, length);
    png.append(length, 4);
    png.append(ihdr);
    char crc[4];
    qToBigEndian<quint32>(crc32Of(ihdr), crc);
    png.append(crc, 4);
    return png;
}

TEST_F(PhotoWindowTest, OversizedAndUnreadableImagesAreReportedAndMakeNoEntry)
{
    QFile huge(source + QStringLiteral("/huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(hugePng());
    huge.close();
    QFile broken(source + QStringLiteral("/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no image at all");
    broken.close();
    open(0);
    import({huge.fileName(), broken.fileName(), makeImage(QStringLiteral("ok.png"), Qt::gray)});
    // The three files take numbers 1, 2 and 3 in their order, and the first two fail, so only 3
    // remains.
    EXPECT_EQ(PhotoPool::numbers(), QList<qint64>({3})) << "numbers of failed files are not handed out again";
    EXPECT_EQ(stored("photos"), QStringLiteral(">3<"));
}

TEST_F(PhotoWindowTest, TheOwnCardReceivesTheImportedImageAndItsRemoval)
{
    PersonObj person;
    open(2, person);
    EXPECT_EQ(window->firstPhotoViewController(), nullptr);
    const QString path = makeImage(QStringLiteral("me.png"), Qt::yellow);
    import({path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(handedOver.size(), 1);
    // The callback gets the bytes of the source file itself, not a newly encoded image.
    EXPECT_EQ(handedOver.first(), file.readAll());
    ASSERT_NE(window->firstPhotoViewController(), nullptr);
    EXPECT_FALSE(window->firstPhotoViewController()->parmImage().isNull());
    EXPECT_TRUE(PhotoPool::numbers().isEmpty()) << "a person's image stays out of the pool";
    box->setDeleteAlwaysOk(true);
    window->buttonRemovePressed(window->firstPhotoViewController());
    ASSERT_EQ(handedOver.size(), 2);
    // Removal reaches the card through the same callback, with empty data in place of an image.
    EXPECT_TRUE(handedOver.last().isEmpty());
    EXPECT_EQ(window->firstPhotoViewController(), nullptr);
}

TEST_F(PhotoWindowTest, APersonNotYetStoredKeepsTheImageOnTheCard)
{
    PersonObj person;
    open(1, person);
    import({makePdf(QStringLiteral("two.pdf"), 2)});
    ASSERT_EQ(handedOver.size(), 1) << "a PDF gives a person its first page only";
    // The data can be decoded as an image, so the page was rendered before it was handed over and
    // the PDF itself was not passed on.
    EXPECT_FALSE(QImage::fromData(handedOver.first()).isNull());
    EXPECT_EQ(window->personObj().profilePhoto(), 1);
    EXPECT_EQ(Defaults::integer(QStringLiteral("countImportFiles")), 1);
}

} // namespace
