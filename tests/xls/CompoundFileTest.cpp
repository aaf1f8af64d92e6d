#include "xls/CompoundFile.h"

#include "TestEnvironment.h"
#include "XlsReadBack.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stream sizes around the edges of the layout: a short stream padded to the
// cut-off, one sector more than the cut-off, and a stream large enough that
// the sector table needs index sectors beyond the header's 109.
TEST(CompoundFileTest, IndependentReaderGetsTheStreamBack)
{
    struct Case
    {
        const char *name;
        qsizetype size;
    };
    const Case cases[] = {{"short", 100}, {"just-over-cutoff", 4097}, {"needs-index-sectors", 7'500'000}};
    for (const Case &c : cases) {
        QByteArray stream(c.size, '\0');
        for (qsizetype i = 0; i < stream.size(); ++i)
            stream[i] = char((i * 131 + i / 977) & 0xff);
        const QByteArray file = CompoundFile::withSingleStream(QStringLiteral("Workbook"), stream);
        ASSERT_EQ(file.size() % CompoundFile::sectorSize, 0) << c.name;

        const QString path = vendaro::test::freshFolder(QString::fromLatin1(c.name)) + "/file.cfb";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        QString error;
        const QByteArray answer = XlsReadBack::runPython(vendaro::test::fixturePath(QStringLiteral("xls/compound_read.py")),
                                                         {path, QStringLiteral("Workbook")}, &error);
        ASSERT_FALSE(answer.isEmpty()) << c.name << ": " << error.toStdString();
        const QList<QByteArray> parts = answer.trimmed().split(' ');
        ASSERT_EQ(parts.size(), 2);
        // A short stream comes back padded with zeros to the cut-off.
        QByteArray expected = stream;
        if (expected.size() < CompoundFile::miniStreamCutoff)
            expected.append(CompoundFile::miniStreamCutoff - expected.size(), '\0');
        EXPECT_EQ(parts.at(0).toLongLong(), expected.size()) << c.name;
        EXPECT_EQ(parts.at(1), QCryptographicHash::hash(expected, QCryptographicHash::Sha1).toHex()) << c.name;
    }
}

} // namespace
