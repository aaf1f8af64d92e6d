/*
 * Builds and tears down the surroundings in which the dialog tests run: a vCard tree on disk,
 * separate settings and data folders, a shown main window and the services object. SetUp writes
 * the files and calls prepare, but does not start the services; a test calls startToolBox for
 * that, after any extra cards it wants to be found at the start. From then on the helpers drive
 * the dialog through its list and look at the results as text, SQL rows or files. TearDown takes
 * the objects apart in reverse order of their dependence.
 */
#include "DialogFixture.h"

#include "app/ToolBoxFactory.h"
#include "contacts/ContactServices.h"
#include "contacts/ContainersAndGroups.h"
#include "core/Translations.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"
#include "groups/FilterViewControllerImpl.h"
#include "groups/FilterWindowControllerImpl.h"
#include "kit/KitHostView.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "CardFolders.h"
#include "SqlRows.h"
#include "MainWindowHost.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

#include <sqlite3.h>

void DialogTest::SetUp()
{
    // The counter lives as long as the process, so tests run one after another get different
    // folders and never see each other's files.
    static int counter = 0;
    folder = vendaro::test::freshFolder(QStringLiteral("dialog-%1").arg(++counter));
    root = folder + QStringLiteral("/contacts");
    QDir().mkpath(root);
    // Settings and data are redirected before prepare and before the services exist, so nothing is
    // read from or written to the user's own places.
    Defaults::useFile(folder + QStringLiteral("/settings.ini"));
    DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
    // Fixed to English, so that expected texts do not depend on the machine's language.
    Translations::install(QStringLiteral("en"));
    // Kept because startToolBox overwrites the variable for the whole process; TearDown puts this
    // value back.
    savedContacts = qgetenv("VENDARO_CONTACTS");

    writeContainerFile(QStringLiteral("default"), QStringLiteral("displayname"), QStringLiteral("Contacts"));
    writeCard(QStringLiteral("default"), QStringLiteral("anna"),
              {QStringLiteral("FN:Anna Weber"), QStringLiteral("EMAIL;TYPE=work:anna@work.example")});
    writeCard(QStringLiteral("default"), QStringLiteral("ben"),
              {QStringLiteral("FN:Ben Brun"), QStringLiteral("EMAIL;TYPE=home:ben@home.example")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-friends"), QStringLiteral("Friends"),
               {QStringLiteral("anna")});
    writeGroup(QStringLiteral("default"), QStringLiteral("g-colleagues"), QStringLiteral("Colleagues"),
               {QStringLiteral("ben")});
    writeContainerFile(QStringLiteral("work"), QStringLiteral("displayname"), QStringLiteral("Work"));
    writeContainerFile(QStringLiteral("work"), QStringLiteral("type"), QStringLiteral("carddav"));
    writeCard(QStringLiteral("work"), QStringLiteral("dora"), {QStringLiteral("FN:Dora Dach")});
    writeGroup(QStringLiteral("work"), QStringLiteral("g-team"), QStringLiteral("Team"), {QStringLiteral("dora")});
    // This container gets no group, which gives the tests a source that has cards only.
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("displayname"), QStringLiteral("Exchange"));
    writeContainerFile(QStringLiteral("exch"), QStringLiteral("type"), QStringLiteral("exchange"));
    writeCard(QStringLiteral("exch"), QStringLiteral("eve"), {QStringLiteral("FN:Eve Ex")});

    mainWindow = vendaro::test::showMainWindow(QRect(60, 60, 900, 600), hostView);
    receiver = std::make_shared<RecordingReceiver>();
    // Comes last, so an override can add to or replace the files written above.
    prepare();
}

void DialogTest::startToolBox(bool withAccess)
{
    // A plain file where the address books should be: no access.
    const QString noFolder = folder + QStringLiteral("/not-a-folder");
    // Opening for writing creates the file, and the end of the block closes it.
    if (!withAccess) {
        QFile file(noFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    qputenv("VENDARO_CONTACTS", (withAccess ? root : noFolder).toUtf8());
    box = ToolBoxFactory::make();
    box->createTables();
    box->setNsWindow(mainWindow.get());
    box->setKitView(hostView);
    box->setLeftWidth(300);
    box->setAreaViewController(&area);
    // Alerts are recorded as "title|message" instead of being shown, so a test can compare them
    // and no box waits for an answer.
    box->setAlertPresenter([this](const QString &title, const QString &message, KitAlertDelegate *, const QString &,
                                  const QStringList &) { alerts.append(title + QLatin1Char('|') + message); });
    if (withAccess) {
        // Loading finishes through the event loop, so events are processed while waiting. The 10
        // seconds turn a hang into a failed assertion.
        QDeadlineTimer deadline(10000);
        while (!box->addressBookReady() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(box->addressBookReady());
        box->contactServices().containers().containersWithGroups(QStringLiteral("1"));
    } else {
        // Denied access shows itself by the store pointer becoming null, and that too happens only
        // while events are processed.
        QDeadlineTimer deadline(10000);
        while (box->cnContactStore() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(box->cnContactStore(), nullptr) << "access was denied";
    }
    // Made after the assertions: if one fails, this function returns early, filter stays null, and
    // dialog() and list() answer null.
    filter = std::make_unique<FilterWindowControllerImpl>();
    filter->setToolBox(box.get());
}

void DialogTest::TearDown()
{
    // The controller holds a plain pointer to the services object, and that object was given plain
    // pointers to the area and the main window. So the controller goes first, the area is
    // detached, and the window outlives the services. The check on box covers tests that never
    // called startToolBox.
    filter.reset();
    if (box)
        box->setAreaViewController(nullptr);
    box.reset();
    mainWindow.reset();
    vendaro::test::deleteMessageBoxes();
    // Objects given to deleteLater are destroyed here, as no event loop runs between tests to do
    // it; otherwise they could live on into the next one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("VENDARO_CONTACTS", savedContacts);
    DataPaths::setDataFolderOverride(QString());
}

void DialogTest::writeContainerFile(const QString &container, const QString &file, const QString &text)
{
    vendaro::test::writeContainerFile(root, container, file, text);
}

// The uid serves as both file name and card identifier, so writing the same uid again addresses
// the same file: "anna" goes to anna.vcf.
void DialogTest::writeCard(const QString &container, const QString &uid, const QStringList &lines)
{
    writeContainerFile(container, uid + QStringLiteral(".vcf"),
                       vendaro::test::vCardText(QStringLiteral("3.0"), uid, lines));
}

// A group is itself a vCard, marked by its kind line. Members are given by uid, not by name: "ben"
// becomes a member line ending in "urn:uuid:ben".
void DialogTest::writeGroup(const QString &container, const QString &uid, const QString &name,
                            const QStringList &members)
{
    QStringList lines{QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group"), QStringLiteral("FN:") + name};
    for (const QString &member : members)
        lines.append(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:") + member);
    writeCard(container, uid, lines);
}

// Works from the tree's root and not through the services object, so it shows what reached the
// files.
QStringList DialogTest::groupNames(const QString &container) const
{
    return vendaro::test::groupNames(root, container);
}

// Needs startToolBox to have run, because box is used without a check; the same holds for rows.
void DialogTest::exec(const QString &sql)
{
    vendaro::test::sqlExec(box->database(), sql);
}

QStringList DialogTest::rows(const QString &sql)
{
    return vendaro::test::sqlRows(box->database(), sql);
}

FilterViewControllerImpl *DialogTest::dialog() const
{
    return filter ? filter->filterViewController() : nullptr;
}

ListView *DialogTest::list() const
{
    return dialog() ? dialog()->tableView() : nullptr;
}

// The section comes first here, while indexPathForRow takes the row first.
void DialogTest::click(qint64 section, qint64 row)
{
    ListView *view = list();
    ASSERT_TRUE(view);
    // Brings the list's rows up to date first, so that the press meets the present contents after
    // a change.
    view->layoutIfNeeded();
    view->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(row, section));
}

// Asks the controller for its cells directly instead of reading the screen, so rows scrolled out
// of view are included. Two sections could read "Anna,Ben*|Team".
QString DialogTest::shownRows() const
{
    ListView *view = list();
    if (!view)
        return QString();
    QStringList sections;
    FilterViewControllerImpl *vc = dialog();
    for (qint64 s = 0; s < vc->numberOfSectionsInTableView(view); ++s) {
        QStringList texts;
        for (qint64 r = 0; r < vc->tableViewNumberOfRowsInSection(view, s); ++r) {
            // The cell belongs to the caller, and the smart pointer frees it after its text has
            // been read.
            std::unique_ptr<ListCell> cell(vc->tableViewCellForRowAtIndexPath(view, IndexPath::indexPathForRow(r, s)));
            auto *label = static_cast<KitLabel *>(cell->contentView()->viewWithTag(1));
            // A cell without a label of tag 1 still adds an empty text, so positions stay right.
            // The star marks cells whose accessory type is 3.
            texts.append((label ? label->text() : QString()) + (cell->accessoryType() == 3 ? QStringLiteral("*") : QString()));
        }
        sections.append(texts.join(QLatin1Char(',')));
    }
    return sections.join(QLatin1Char('|'));
}
