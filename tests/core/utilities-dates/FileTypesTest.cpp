/*
 * Checks file sizes shown as text, type numbers and MIME types taken from file names, the four
 * texts that describe a file on disk, and two ways of fitting a picture into a given size. The
 * picture checks paint small images whose colours reveal where each pixel came from, so reading
 * single pixels shows what was scaled, cut off or left empty. The file check writes a real file,
 * sets its time and compares the result with DateUtils, which must produce the same date texts.
 */
#include <gtest/gtest.h>

#include "core/DateUtils.h"
#include "core/FileTypes.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QPainter>

TEST(FileTypesTest, SizeTexts)
{
    // Below 1024 bytes the text has two decimals, below 1 MB none, and from there one. Values are
    // cut, not rounded: 1023 / 1024 shows as 0.99, 1048575 bytes as 1023 KB, and one byte less
    // than 10 MB as 9.9 MB. There is no larger unit, so 5368709120 / 1048576 gives 5120.0 MB.
    const struct { qint64 bytes; const char *text; } cases[] = {
        {0, "0.00 KB"},         {512, "0.50 KB"},       {1023, "0.99 KB"},     {1024, "1 KB"},
        {1048575, "1023 KB"},   {1048576, "1.0 MB"},    {1572864, "1.5 MB"},   {10 * 1048576 - 1, "9.9 MB"},
        {5368709120LL, "5120.0 MB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileTypes::bytesToString(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(FileTypesTest, TypesFromExtensions)
{
    // Unknown and empty extensions get 4, the same number as png. Case matters: "jpg" is 3 but
    // "JPG" is 4, so callers need the lower-case form that extensionFromFile returns.
    const struct { const char *extension; qint64 type; } types[] = {
        {"jpeg", 3}, {"jfif", 3}, {"jpg", 3}, {"jp2", 5}, {"gif", 2}, {"bmp", 1},
        {"tiff", 0}, {"tif", 0},  {"png", 4}, {"JPG", 4}, {"heic", 4}, {"", 4},
    };
    for (const auto &c : types)
        EXPECT_EQ(FileTypes::fileTypeForExtension(QString::fromLatin1(c.extension)), c.type) << c.extension;

    EXPECT_EQ(FileTypes::extensionFromFile(QStringLiteral("report.final.PDF")), QStringLiteral("pdf"));
    // A name without a dot gives a null text; a dot at the end just leaves nothing after it.
    EXPECT_TRUE(FileTypes::extensionFromFile(QStringLiteral("README")).isNull());
    EXPECT_EQ(FileTypes::extensionFromFile(QStringLiteral("name.")), QString(""));

    // A nullptr marks names that have no known type. Only the last extension counts, so
    // "archive.tar.gz" is looked up as "gz", and upper case is accepted, unlike in
    // fileTypeForExtension.
    const struct { const char *name; const char *mime; } mimes[] = {
        {"a.pdf", "application/pdf"},
        {"Brief.DOCX", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"x.onetoc2", "application/msonenote"},
        {"sheet.xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
        {"photo.jpeg", "image/jpeg"},
        {"scan.tif", "image/tif"},
        {"scan.tiff", "image/tiff"},
        {"logo.bmp", "image/x-bmp"},
        {"clip.mp3", "audio/x-mp3"},
        {"page.xhtml", "application/xhtml+xml"},
        {"list.csv", "text/csv"},
        {"archive.tar.gz", nullptr},
        {"archive.zipx", "application/zip"},
        {"noextension", nullptr},
    };
    for (const auto &c : mimes) {
        const QString mime = FileTypes::mimeTypeForFile(QString::fromLatin1(c.name));
        // The unknown case needs isNull, because comparing with == would also accept an empty
        // text.
        if (c.mime)
            EXPECT_EQ(mime, QString::fromLatin1(c.mime)) << c.name;
        else
            EXPECT_TRUE(mime.isNull()) << c.name;
    }
}

TEST(FileTypesTest, InformationAboutAFile)
{
    const QString path = vendaro::test::freshFolder(QStringLiteral("info")) + QStringLiteral("/a.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    // Closing flushes the data first; a later write would replace the modification time set below.
    file.close();
    const QDateTime modified(QDate(2024, 3, 16), QTime(14, 5, 9));
    // setFileTime needs an open file. ReadWrite keeps the 2048 bytes, whereas WriteOnly alone
    // would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    const QStringList info = FileTypes::infoForFile(path);
    ASSERT_EQ(info.size(), 4);
    EXPECT_EQ(info.at(0), QStringLiteral("2048"));
    EXPECT_EQ(info.at(1), QStringLiteral("2 KB"));
    EXPECT_EQ(info.at(2), DateUtils::stringFromDate(modified, 0));
    EXPECT_TRUE(info.at(2).startsWith(QStringLiteral("2024-03-16 14:05:09 ")));
    EXPECT_EQ(info.at(3), DateUtils::stringFromDate(modified, 11));

    // A missing file also gives four entries, so callers can read each position without checking
    // the size.
    EXPECT_EQ(FileTypes::infoForFile(path + QStringLiteral(".missing")),
              (QStringList{QStringLiteral("0"), QString(), QString(), QString()}));
}

namespace {

// QImage leaves the pixels of a new image undefined until they are filled.
QImage filled(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Each row's red channel is its row number, so a crop shows which rows it kept.
QImage rowNumbered(int w, int h)
{
    // A colour channel holds 0 to 255, so rows stay distinct only up to a height of 256.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(y, 0, 0));
    return image;
}

} // namespace

TEST(FileTypesTest, ScalingFitsTheWholePicture)
{
    const QImage wide = filled(200, 100, Qt::blue);

    // With false as the last argument the result has the full box size: 200 x 100 is halved to 100
    // x 50 and centred, which leaves (100 - 50) / 2 = 25 transparent rows on either side.
    const QImage boxed = FileTypes::scaleImage(wide, QSizeF(100, 100), QStringLiteral("jpg"), false);
    EXPECT_EQ(boxed.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(boxed.pixel(50, 10)), 0);   // 25 points of empty band top and bottom
    EXPECT_EQ(qAlpha(boxed.pixel(50, 90)), 0);
    // The picture covers rows 25 to 74; rows 26 and 73 lie one inside its edges, where smoothing
    // may mix in the empty band.
    EXPECT_EQ(boxed.pixel(50, 26), QColor(Qt::blue).rgba());
    EXPECT_EQ(boxed.pixel(50, 73), QColor(Qt::blue).rgba());
    EXPECT_EQ(boxed.pixel(0, 50), QColor(Qt::blue).rgba());

    // With true the box is only a limit, and the result is as large as the scaled picture.
    EXPECT_EQ(FileTypes::scaleImage(wide, QSizeF(100, 100), QStringLiteral("png"), true).size(), QSize(100, 50));
    const QImage tall = FileTypes::scaleImage(filled(100, 200, Qt::red), QSizeF(100, 100), QStringLiteral("png"), false);
    // A tall picture gets its bands left and right: it covers columns 25 to 74, so column 10 is
    // empty.
    EXPECT_EQ(qAlpha(tall.pixel(10, 50)), 0);
    EXPECT_EQ(tall.pixel(50, 50), QColor(Qt::red).rgba());

    // Same size, or nothing to draw: the image itself.
    EXPECT_EQ(FileTypes::scaleImage(wide, QSizeF(200, 100), QStringLiteral("jpg"), false).constBits(), wide.constBits());
    EXPECT_TRUE(FileTypes::scaleImage(QImage(), QSizeF(10, 10), QStringLiteral("jpg"), false).isNull());
}

TEST(FileTypesTest, SquarePhotosKeepTheUpperPartOfAPortrait)
{
    const QImage portrait = rowNumbered(100, 200);
    const QImage square = FileTypes::makeImageQuadratic(portrait, 100);
    ASSERT_EQ(square.size(), QSize(100, 100));
    // Scaled height 200, overhang 100: 20 rows cut at the top, 80 at the bottom.
    EXPECT_NEAR(qRed(square.pixel(50, 0)), 20, 1);
    // The last row kept is 20 + 99 = 119; the tolerance allows for smoothing.
    EXPECT_NEAR(qRed(square.pixel(50, 99)), 119, 1);

    // Green rises from 0 at the left edge to 255 at the right, so it tells the source column.
    QImage landscape(300, 100, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            landscape.setPixel(x, y, qRgb(0, x * 255 / 299, 0));
    const QImage centred = FileTypes::makeImageQuadratic(landscape, 100);
    ASSERT_EQ(centred.size(), QSize(100, 100));
    // In a landscape the overhang of 200 columns is split evenly: the square runs from source
    // column 100 to 199, with green values of about 85 and 169.
    EXPECT_NEAR(qGreen(centred.pixel(0, 50)), 100 * 255 / 299, 2);
    EXPECT_NEAR(qGreen(centred.pixel(99, 50)), 199 * 255 / 299, 2);

    EXPECT_EQ(FileTypes::makeImageQuadratic(filled(256, 256, Qt::green), 128).size(), QSize(128, 128));
    const QImage exact = filled(128, 128, Qt::green);
    // Equal constBits mean that both images share one pixel buffer: a picture of the right size is
    // handed back without being redrawn.
    EXPECT_EQ(FileTypes::makeImageQuadratic(exact, 128).constBits(), exact.constBits());
}
