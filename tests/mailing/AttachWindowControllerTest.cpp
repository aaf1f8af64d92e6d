/*
 * Checks how attachments are imported into a shared pool, chosen for a mailing and deleted again.
 * An import copies files through a worker and numbers them with the counter countImportAttach; the
 * pool's list is kept in the setting attach-all and the mailing's choice in the attach column of
 * its row. importFiles returns before the copying is done, so the tests wait on importRunning,
 * which belongs to the class and not to one window. PoolChoice, tested first, holds the order of
 * chosen and remaining entries.
 */
#include "MailingFixture.h"

#include "EventLoop.h"
#include "TestEnvironment.h"
#include "WaitFor.h"
#include "core/FileUtils.h"
#include "core/GlobalLoc.h"
#include "core/Translations.h"
#include "foundation/Defaults.h"
#include "mailing/AttachPool.h"
#include "mailing/AttachViewController.h"
#include "mailing/AttachWindowController.h"
#include "mailing/DispatchFiles.h"
#include "mailing/PoolChoice.h"
#include "mailing/TableMailingObj.h"
#include "ui/AlertSheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

using vendaro::test::waitFor;

namespace {

TEST(PoolChoiceTest, ChoosingMovingAndRemovingKeepTheDesignedOrder)
{
    PoolChoice choice;
    // The second list says which entries are chosen, but its order is dropped: 3, 1, 11 becomes 1,
    // 3, 11 as in the pool.
    choice.load({1, 2, 3, 4, 11}, {3, 1, 11});
    EXPECT_EQ(choice.selected(), QList<qint64>({1, 3, 11})) << "chosen entries stand in pool order";
    EXPECT_EQ(choice.notSelected(), QList<qint64>({2, 4}));
    // Choosing an entry appends it to the chosen ones, while giving one up puts it in front of the
    // others, so 3 lands before 2 below.
    choice.toggle(4);
    EXPECT_EQ(choice.selected(), QList<qint64>({1, 3, 11, 4}));
    choice.toggle(3);
    EXPECT_EQ(choice.notSelected(), QList<qint64>({3, 2}));
    choice.move(4, false); // the last moved down becomes the first
    EXPECT_EQ(choice.selected(), QList<qint64>({4, 1, 11}));
    choice.move(4, true); // the first moved up becomes the last
    EXPECT_EQ(choice.selected(), QList<qint64>({1, 11, 4}));
    // Away from the ends a move swaps neighbours: 11 changes places with 1.
    choice.move(11, true);
    EXPECT_EQ(choice.selected(), QList<qint64>({11, 1, 4}));
    // Unlike toggle, remove drops the entry from the choice altogether, so contains no longer
    // finds it.
    choice.remove(1);
    EXPECT_EQ(choice.selected(), QList<qint64>({11, 4}));
    EXPECT_FALSE(choice.contains(1));
}

class AttachWindowTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the insert below needs its database.
        MailingFixture::SetUp();
        Translations::install(QStringLiteral("en"));
        // The window writes its choice to the row with run number 3, so this row and the number in
        // the mailing object have to match.
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, attach) values (3, 'm', '')"));
        mailing.setRunNr(3);
        source = folder + QStringLiteral("/source");
        QDir().mkpath(source);
    }
    void TearDown() override
    {
        // A running import still uses the mailing and the callbacks of this fixture. It would also
        // cause the next import to be refused, as one can run at a time.
        ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
        window.reset();
        // Lets the event loop handle what closing the window left behind while the box still
        // exists.
        vendaro::test::spin();
        MailingFixture::TearDown();
    }

    // The file is closed when the function returns, so the bytes are on disk before the path is
    // used. An existing file of that name is overwritten, which one test relies on.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = source + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Hands over the box, the mailing and the callbacks before the window is shown. The callbacks
    // record into the fixture, so a test can check how often and in which order they came.
    AttachWindowController &open()
    {
        window = std::make_unique<AttachWindowController>();
        window->setToolBox(box.get());
        window->setTableMailingObj(&mailing);
        window->setDetermineText([this] { ++recounts; });
        window->setEnableMailingButtons([this](bool enable) { enables << enable; });
        window->showWindow();
        window->windowSizeAndPos();
        return *window;
    }

    // Starts an import and runs the event loop until it has ended, so that a caller can check
    // files and settings at once.
    void import(const QStringList &paths)
    {
        ASSERT_TRUE(window->importFiles(paths));
        ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    }

    QString storedAttach() { return rows(QStringLiteral("select attach from tableMailing where nrrun=3")).value(0); }

    TableMailingObj mailing;
    // Declared after the mailing it points to, so it is destroyed before it.
    std::unique_ptr<AttachWindowController> window;
    QString source;
    int recounts = 0;
    QList<bool> enables;
};

TEST_F(AttachWindowTest, ImportsCopyFilesIntoThePoolAndChooseThem)
{
    QByteArray binary;
    // The factor 7 is odd, so each run of 256 bytes contains every byte value, zero included. A
    // copy that treated the data as text or stopped at a zero would differ.
    for (int i = 0; i < 200000; ++i)
        binary.append(char(i * 7));
    const QString first = makeFile(QStringLiteral("report.pdf"), binary);
    const QString second = makeFile(QStringLiteral("b\u00e4r's notes.txt"), "notes");
    open();
    import({first, second});
    // The counter holds the last number given out, so the next import gets 3.
    EXPECT_EQ(Defaults::integer(QStringLiteral("countImportAttach")), 2);
    EXPECT_EQ(AttachPool::numbers(), QList<qint64>({1, 2}));
    EXPECT_EQ(AttachPool::fileName(2), QStringLiteral("b\u00e4r's notes.txt"));
    // The copy is named after its pool number and keeps just the extension; the name the user
    // knows is stored apart and returned by fileName.
    QFile copy(FileUtils::dataFilePath(QStringLiteral("attach/file1.pdf")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), binary);
    // Each number stands between > and <, with a slash between entries, so a search for >1< does
    // not hit >11<.
    EXPECT_EQ(storedAttach(), QStringLiteral(">1</>2<"));
    EXPECT_EQ(mailing.attach(), QStringLiteral(">1</>2<"));
    // The mailing buttons are switched off once at the start of an import and on again at its end,
    // not once per file.
    EXPECT_EQ(enables, QList<bool>({false, true}));
    EXPECT_GE(recounts, 1);
    EXPECT_TRUE(window->row(1)->parmEditable());
    EXPECT_TRUE(window->row(1)->labelFileInfo()->text().contains(QLatin1String("KB")));

    // The same name again is an entry of its own: the earlier copy, which
    // another mailing may send, stays as it was.
    window->selectionChangedForItem(window->row(1));
    EXPECT_EQ(storedAttach(), QStringLiteral(">2<"));
    // Overwrites the source file, so the pool copy of the first import is now the one place that
    // holds the old bytes.
    makeFile(QStringLiteral("report.pdf"), "new");
    import({first});
    EXPECT_EQ(Defaults::integer(QStringLiteral("countImportAttach")), 3);
    EXPECT_EQ(AttachPool::numbers(), QList<qint64>({1, 2, 3}));
    EXPECT_EQ(window->items().size(), 3);
    EXPECT_EQ(storedAttach(), QStringLiteral(">2</>3<"));
    // The earlier readAll left the file at its end, so it is reopened to read the copy afresh from
    // its path.
    copy.close();
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), binary);
    QFile newer(AttachPool::copyPath(3));
    ASSERT_TRUE(newer.open(QIODevice::ReadOnly));
    EXPECT_EQ(newer.readAll(), QByteArray("new"));
    EXPECT_EQ(AttachPool::copyPath(3), FileUtils::dataFilePath(QStringLiteral("attach/file3.pdf")));
    // A mailing that chose the first file sends it, one that chose the
    // second sends that, both under the name the user knows.
    for (const auto &[list, bytes] : {std::pair{QStringLiteral(">1<"), binary}, std::pair{QStringLiteral(">3<"), QByteArray("new")}}) {
        // Takes the list in the stored form and resolves it to paths in the pool and the users'
        // file names.
        const DispatchFiles files = DispatchFiles::collect(list, QString());
        ASSERT_EQ(files.attachments.size(), 1) << list.toStdString();
        EXPECT_EQ(files.attachments.first().fileName, QStringLiteral("report.pdf"));
        QFile sent(files.attachments.first().path);
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        EXPECT_EQ(sent.readAll(), bytes) << list.toStdString();
    }
}

TEST_F(AttachWindowTest, ASecondImportIsRefusedAndUnreadableFilesAreReported)
{
    const QString file = makeFile(QStringLiteral("a.txt"), "a");
    open();
    // Passes one readable file, one that does not exist and a directory. The call still returns
    // true, as the failures show up only during copying. No turn of the event loop may come before
    // the second call below, or the import could end first.
    ASSERT_TRUE(window->importFiles({file, source + QStringLiteral("/missing.txt"), source}));
    // The worker waits for the main thread, so the import is still running.
    EXPECT_FALSE(window->importFiles({file}));
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    EXPECT_EQ(AttachPool::numbers(), QList<qint64>({1})) << "a file that could not be copied makes no entry";
    EXPECT_EQ(storedAttach(), QStringLiteral(">1<"));
    // The window shows one alert at a time: the refusal of the second import
    // first, then, once it is answered, the files that could not be read.
    const auto shownAlert = [&] {
        QMessageBox *shown = nullptr;
        waitFor([&] {
            for (QMessageBox *box : window->window()->findChildren<QMessageBox *>()) {
                if (box->isVisible())
                    shown = box;
            }
            return shown != nullptr;
        });
        return shown;
    };
    QMessageBox *refusal = shownAlert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(), GlobalLoc::localized(QStringLiteral("compose-import-running")));
    AlertSheet::pressButton(refusal, 0);
    QMessageBox *alert = nullptr;
    // The answered box may still be visible for a moment, so the wait goes on until an alert with
    // another text is found.
    ASSERT_TRUE(waitFor([&] {
        alert = shownAlert();
        return alert && alert->informativeText() != GlobalLoc::localized(QStringLiteral("compose-import-running"));
    }));
    EXPECT_TRUE(alert->informativeText().contains(QLatin1String("missing.txt"))) << alert->informativeText().toStdString();
    EXPECT_TRUE(alert->informativeText().contains(QLatin1String("source")));
}

TEST_F(AttachWindowTest, DeletingRemovesWholeEntriesOnlyAndTheChoiceFollows)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt"})
        makeFile(QString::fromLatin1(name), name);
    // With the counter at 10 the next import gets number 11, and setting it back to 0 afterwards
    // gives 1, 2 and 3. The pool then holds 11 and 1 side by side, and lists them in the order of
    // import, not by number.
    Defaults::setInteger(QStringLiteral("countImportAttach"), 10);
    const QString eleventh = makeFile(QStringLiteral("11.txt"), "11");
    open();
    import({eleventh});
    Defaults::setInteger(QStringLiteral("countImportAttach"), 0);
    import({source + QStringLiteral("/1.txt"), source + QStringLiteral("/2.txt"), source + QStringLiteral("/3.txt")});
    EXPECT_EQ(Defaults::string(QStringLiteral("attach-all")), QStringLiteral(">11</>1</>2</>3<"));
    // Skips the question before deleting, so each removal below is complete when its call returns.
    box->setDeleteAlwaysOk(true);
    // Removing 1 must leave 11 alone in the list and on disk, although its number begins with the
    // same digit.
    window->deleteItem(window->row(1));
    EXPECT_EQ(Defaults::string(QStringLiteral("attach-all")), QStringLiteral(">11</>2</>3<"));
    EXPECT_FALSE(QFile::exists(FileUtils::dataFilePath(QStringLiteral("attach/file1.txt"))));
    EXPECT_TRUE(QFile::exists(FileUtils::dataFilePath(QStringLiteral("attach/file11.txt"))));
    // The stored original name goes together with the entry; otherwise it would be left over for a
    // number that is no longer in the pool.
    EXPECT_FALSE(Defaults::contains(QStringLiteral("attach-original1")));
    window->buttonRemovePressed(window->row(3));
    window->buttonRemovePressed(window->row(2));
    EXPECT_EQ(Defaults::string(QStringLiteral("attach-all")), QStringLiteral(">11<"));
    // Removing the last entry leaves an empty list without stray separators, and the mailing's
    // stored choice is emptied with it.
    window->buttonRemovePressed(window->row(11));
    EXPECT_EQ(Defaults::string(QStringLiteral("attach-all")), QString());
    EXPECT_EQ(storedAttach(), QString());
}

TEST_F(AttachWindowTest, TheAlertAsksBeforeDeletingUnlessAlwaysWasChosen)
{
    open();
    import({makeFile(QStringLiteral("x.txt"), "x"), makeFile(QStringLiteral("y.txt"), "y")});
    auto openAlert = [&] {
        QMessageBox *found = nullptr;
        waitFor([&] {
            for (QMessageBox *b : window->window()->findChildren<QMessageBox *>())
                if (b->isVisible())
                    found = b;
            return found != nullptr;
        });
        return found;
    };
    window->buttonRemovePressed(window->row(1));
    QMessageBox *alert = openAlert();
    ASSERT_NE(alert, nullptr);
    // The question shows the user's file name and not the name of the pool copy.
    EXPECT_EQ(alert->informativeText(), QStringLiteral("x.txt"));
    AlertSheet::pressButton(alert, 2); // Always
    ASSERT_TRUE(waitFor([&] { return window->row(1) == nullptr; }));
    // There is no wait after this call: with Always remembered, the row has to be gone as soon as
    // it returns.
    window->buttonRemovePressed(window->row(2));
    EXPECT_EQ(window->row(2), nullptr) << "after Always no question is asked";
    EXPECT_EQ(AttachPool::numbers(), QList<qint64>());
}

TEST_F(AttachWindowTest, DroppedFilesAreImportedAndClosingTheWindowIsReported)
{
    const QString dropped = makeFile(QStringLiteral("dropped.txt"), "dropped");
    open();
    QSignalSpy closed(window.get(), &PoolWindowController::windowClosed);
    QMimeData remote;
    // One local and one remote file together: the whole drag is refused, rather than the local
    // file being picked out.
    remote.setUrls({QUrl::fromLocalFile(dropped), QUrl(QStringLiteral("https://example.org/remote.txt"))});
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->window(), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "a drag with a file that is not local is refused";

    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(dropped)});
    // A new event is needed because the accepted flag belongs to the event object. sendEvent
    // delivers at once, so the flag can be read on the next line.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->window(), &drop);
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    EXPECT_EQ(storedAttach(), QStringLiteral(">1<"));
    EXPECT_EQ(AttachPool::fileName(1), QStringLiteral("dropped.txt"));

    EXPECT_EQ(box->attachWindow(), window->window());
    // Closing has to clear the box's pointer to the window and send the signal exactly once.
    window->window()->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(box->attachWindow(), nullptr);
}

TEST_F(AttachWindowTest, AnImportOutlivesItsWindow)
{
    const QString file = makeFile(QStringLiteral("late.txt"), "late");
    open();
    // The window is closed and destroyed while the import is running. What the import needs to
    // finish, the mailing and the callbacks, belongs to the fixture and lives on.
    ASSERT_TRUE(window->importFiles({file}));
    window->close();
    window.reset();
    ASSERT_TRUE(waitFor([] { return !AttachWindowController::importRunning(); }));
    EXPECT_EQ(storedAttach(), QStringLiteral(">1<"));
    // The buttons have to come back on even without the window, or the mailing would stay locked
    // after an early close.
    EXPECT_EQ(enables, QList<bool>({false, true}));
    EXPECT_EQ(AttachPool::fileName(1), QStringLiteral("late.txt"));
}

} // namespace
