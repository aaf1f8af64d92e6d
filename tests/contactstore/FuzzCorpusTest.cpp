/*
 * Replays the files of two folder trees, hidden ones included, through the libFuzzer entry point,
 * so that a crash on a stored input ends an ordinary test run.
 */
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

int runAll(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
        ++count;
    }
    return count;
}

} // namespace

TEST(VCardFuzzCorpus, NoSeedCrashesTheReaderOrWriter)
{
    // The minimum makes a missing or empty folder fail, where the loop would otherwise pass
    // without feeding a single input.
    EXPECT_GE(runAll(QStringLiteral(VD_FUZZ_CORPUS_DIR)), 20);
    EXPECT_GE(runAll(QStringLiteral(VD_FIXTURE_TREE_DIR)), 10);
}
