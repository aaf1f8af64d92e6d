#include "contactstore/ContactStore.h"
#include "contactstore/FileTransaction.h"
#include "contactstore/FolderScanner.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Writes the way sync tools do: the whole new file under a temporary name,
// then renamed over the old one.
void replaceAtomically(const QString &path, const QByteArray &bytes)
{
    const QString temp = path + QStringLiteral(".sync-tmp");
    storefixture::writeFile(temp, bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
}

QStringList hiddenLeftovers(const QString &folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral(".*vd*")}, QDir::Files | QDir::Hidden);
}

int sequenceOf(const QByteArray &card)
{
    static const QRegularExpression seq(QStringLiteral("X-SYNC-SEQ:(\\d+)"));
    const QRegularExpressionMatch m = seq.match(QString::fromUtf8(card));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Rewrites a file in place and sets its old modification time again, as
// copying tools that keep times do: the stamp stays the one read, which a
// file system handing a freed inode number to the next file, with times too
// coarse to tell two writes apart, can bring about as well.
void rewriteKeepingStamp(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), before.st_size);
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, name.constData(), times, 0), 0);
}

} // namespace

// Each expectation is checked against a file that another program replaced
// after it was read, by a new file or in place: nothing of the transaction
// happens, and the other program's file stays.
TEST(FileTransaction, ChangesNothingWhenAFileIsNotTheVersionExpected)
{
    const QString folder = vendaro::test::freshFolder(QStringLiteral("expected"));
    const QString a = folder + QStringLiteral("/a.vcf");
    const QString b = folder + QStringLiteral("/b.vcf");
    struct Case
    {
        const char *name;
        std::function<void(FileTransaction &, const FileStamp &read)> plan;
    };
    const QList<Case> cases = {
        {"write over a replaced file",
         [&](FileTransaction &t, const FileStamp &read) {
             t.write(b, "ours", FileTransaction::Expected::version(read, "old b"));
         }},
        {"remove a replaced file",
         [&](FileTransaction &t, const FileStamp &read) {
             t.remove(b, FileTransaction::Expected::version(read, "old b"));
         }},
        {"create a file that exists",
         [&](FileTransaction &t, const FileStamp &) { t.write(b, "ours", FileTransaction::Expected::missing()); }},
    };
    struct Replacement
    {
        const char *name;
        QByteArray theirs;
        std::function<void(const QString &, const QByteArray &)> replace;
    };
    const QList<Replacement> replacements = {
        {"by a new file", "theirs", replaceAtomically},
        {"in place, keeping the stamp", "new b", rewriteKeepingStamp},
    };
    for (const Replacement &r : replacements) {
        for (const Case &c : cases) {
            const std::string name = std::string(c.name) + ", " + r.name;
            storefixture::writeFile(a, "old a");
            storefixture::writeFile(b, "old b");
            const FileStamp readA = *FolderScanner::stampOf(a);
            const FileStamp readB = *FolderScanner::stampOf(b);
            r.replace(b, r.theirs);

            FileTransaction t;
            t.write(a, "new a", FileTransaction::Expected::version(readA, "old a"));
            c.plan(t, readB);
            QString error;
            EXPECT_EQ(t.commitChecked(&error), FileTransaction::Result::Changed) << name;
            EXPECT_EQ(storefixture::readFile(a), "old a") << name;
            EXPECT_EQ(storefixture::readFile(b), r.theirs) << name;
            EXPECT_TRUE(hiddenLeftovers(folder).isEmpty()) << name;
        }
    }

    // The version read is replaced, and the new file's stamp is known.
    storefixture::writeFile(a, "old a");
    FileTransaction t;
    t.write(a, "new a", FileTransaction::Expected::version(*FolderScanner::stampOf(a), "old a"));
    QString error;
    ASSERT_EQ(t.commitChecked(&error), FileTransaction::Result::Committed) << error.toStdString();
    EXPECT_EQ(storefixture::readFile(a), "new a");
    EXPECT_EQ(t.writtenStamp(a), FolderScanner::stampOf(a));
    EXPECT_TRUE(hiddenLeftovers(folder).isEmpty());
}

// A sync tool replaces the card every few milliseconds while the program
// saves it: a save lands on the newest version, read again where needed,
// and at worst fails with its own error; no version is ever overwritten
// by a save that did not read it.
TEST(ContactStore, SavesNeverOverwriteAVersionAnotherProgramWroteMeanwhile)
{
    const QString root = storefixture::copyTree(QStringLiteral("sync-race"));
    const QString path = root + QStringLiteral("/default/acme.vcf");
    const QByteArray base = storefixture::readFile(path);
    const auto version = [&base](int n) {
        QByteArray card = base;
        return card.replace("END:VCARD", "X-SYNC-SEQ:" + QByteArray::number(n) + "\r\nEND:VCARD");
    };
    storefixture::writeFile(path, version(1));
    ContactStore store(root);
    const std::optional<StoreContact> fetched =
        store.unifiedContactWithIdentifier(QStringLiteral("ACME-0002"), allContactKeysMask());
    ASSERT_TRUE(fetched);
    const StoreContact acme = *fetched;

    std::atomic<bool> stop{false};
    std::atomic<int> written{1};
    std::atomic<int> overwritten{0};
    std::mutex saving;
    std::thread syncTool([&] {
        std::mt19937 random(7);
        for (int n = 2; !stop.load(); ++n) {
            // What is there must be the last version or a save made on it.
            // A save that finds its version gone puts the newer one back
            // before it returns; an older version still there once no save
            // runs is an overwrite.
            if (sequenceOf(storefixture::readFile(path)) < n - 1) {
                const std::lock_guard noSaveRuns(saving);
                if (sequenceOf(storefixture::readFile(path)) < n - 1)
                    ++overwritten;
            }
            replaceAtomically(path, version(n));
            written = n;
            std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 4000));
        }
    });

    int saved = 0;
    for (int i = 0; i < 30; ++i) {
        StoreContact change = acme;
        change.setNote(QStringLiteral("save %1").arg(i));
        SaveRequest request;
        request.updateContact(change);
        StoreError error;
        saving.lock();
        const bool ok = store.executeSaveRequest(request, &error);
        saving.unlock();
        if (ok)
            ++saved;
        else
            EXPECT_TRUE(error.message.contains(QStringLiteral("another program"))) << error.message.toStdString();
    }
    stop = true;
    syncTool.join();
    EXPECT_EQ(overwritten.load(), 0);
    std::printf("saves landed while the card was being replaced: %d of 30\n", saved);

    // Once the other program rests, the save lands on its last version.
    StoreContact change = acme;
    change.setNote(QStringLiteral("final"));
    SaveRequest request;
    request.updateContact(change);
    StoreError error;
    ASSERT_TRUE(store.executeSaveRequest(request, &error)) << error.message.toStdString();
    const QByteArray after = storefixture::readFile(path);
    EXPECT_EQ(sequenceOf(after), written.load());
    EXPECT_TRUE(after.contains("NOTE:final\r\n"));
    EXPECT_TRUE(hiddenLeftovers(root + QStringLiteral("/default")).isEmpty());
}
