// The selection list answering the real contact list: a group unticked in
// the dialog leaves the list's rows at once, and the group picked for
// assignment starts the list's assignment mode, which closes the dialog from
// within the dialog's own click.

#include "DialogFixture.h"

#include "EventLoop.h"
#include "contacts/ContactCache.h"
#include "contacts/ContactRefresh.h"
#include "foundation/Defaults.h"
#include "groups/FilterWindowControllerImpl.h"
#include "list/AssignmentMode.h"
#include "list/ContactList.h"
#include "list/ContactListModel.h"
#include "list/ContactListSource.h"

#include <QDeadlineTimer>

namespace {

// The panel's part as the application wires it: the dialog's calls reach
// the contact list.
class ListArea : public RecordingArea
{
public:
    void applyFilter() override
    {
        RecordingArea::applyFilter();
        list->applyFilter();
    }
    void controlBackWithParam(const QString &word, const QString &param) override
    {
        RecordingArea::controlBackWithParam(word, param);
        list->controlBackWithParam(word, param);
    }

    ContactList *list = nullptr;
};

class ListRoundTripTest : public DialogTest
{
protected:
    void TearDown() override
    {
        if (box)
            box->setAreaViewController(nullptr);
        if (cache) {
            QDeadlineTimer deadline(10000);
            while (cache->refresh().refreshThreadExecuting() && !deadline.hasExpired())
                vendaro::test::spin(5);
        }
        contactList.reset();
        cache.reset();
        DialogTest::TearDown();
    }

    // The contact list over the fixture tree, its cache filled by a real
    // refresh and loaded.
    void startList()
    {
        startToolBox();
        cache = std::make_unique<ContactCache>(*box);
        contactList = std::make_unique<ContactList>(*box);
        contactList->setRefresh(&cache->refresh());
        contactList->closeWindows = [this](bool selectionList, bool, bool, bool) {
            if (selectionList)
                filter->close();
        };
        cache->refresh().setListHost(&contactList->model());
        // Only a load that reached the list counts: a request while a load
        // runs cuts that load short and loads again.
        QObject::connect(&contactList->model(), &ContactListModel::loadEnded, [this](bool published) {
            if (published)
                ++loads;
        });
        QObject::connect(&contactList->model(), &ContactListModel::searchPublished, [this] { ++searches; });
        listArea.list = contactList.get();
        box->setAreaViewController(&listArea);

        bool ended = false;
        QObject::connect(&cache->refresh(), &ContactRefresh::refreshEnded, [&ended] { ended = true; });
        cache->refresh().handleRefreshContacts();
        ASSERT_TRUE(vendaro::test::waitUntil([&ended] { return ended; }));
        const int before = loads;
        contactList->handleLoadLaunch();
        ASSERT_TRUE(vendaro::test::waitUntil([this, before] { return loads > before; }));
    }

    QStringList shownNames() const
    {
        QStringList names;
        const ShownList &shown = contactList->model().tableArrays();
        for (qsizetype k = 0; k < shown.size(); ++k)
            for (qsizetype r = 0; r < shown.at(k).rows.size(); ++r)
                if (const PersonObj *person = contactList->model().personOfShownRow(IndexPath::indexPathForRow(r, k)))
                    names.append(person->displayFirstName());
        names.sort();
        return names;
    }

    std::unique_ptr<ContactCache> cache;
    std::unique_ptr<ContactList> contactList;
    ListArea listArea;
    int loads = 0;
    int searches = 0;
};

} // namespace

TEST_F(ListRoundTripTest, AnUntickedGroupLeavesTheListAndComesBack)
{
    startList();
    EXPECT_EQ(shownNames(), (QStringList{"Anna Weber", "Ben Brun", "Dora Dach", "Eve Ex"}));
    filter->setParmFilter(2);
    filter->window();
    filter->callForGroups();
    filter->showWindow();
    ASSERT_TRUE(dialog());

    int before = searches;
    click(0, 2); // Friends: Anna's only group
    ASSERT_TRUE(vendaro::test::waitUntil([this, before] { return searches > before; }));
    EXPECT_EQ(shownNames(), (QStringList{"Ben Brun", "Dora Dach", "Eve Ex"}));

    before = searches;
    click(1, 0); // the Exchange source, whose contacts have no group
    ASSERT_TRUE(vendaro::test::waitUntil([this, before] { return searches > before; }));
    EXPECT_EQ(shownNames(), (QStringList{"Ben Brun", "Dora Dach"}));

    before = searches;
    click(0, 2);
    ASSERT_TRUE(vendaro::test::waitUntil([this, before] { return searches > before; }));
    EXPECT_EQ(shownNames(), (QStringList{"Anna Weber", "Ben Brun", "Dora Dach"}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListRoundTripTest, PickingAGroupStartsAssigningAndClosesTheDialog)
{
    startList();
    filter->setParmFilter(4);
    filter->window();
    filter->callForAssign();
    filter->showWindow();
    ASSERT_TRUE(filter->window()->isVisible());

    click(0, 0); // Colleagues, one member
    EXPECT_EQ(listArea.calls, QStringList{"assignGroup:default£§-1£§-g-colleagues£§-Colleagues£§-1"});
    EXPECT_TRUE(box->assignMode());
    EXPECT_EQ(contactList->assignment().groupToAssignId(), QStringLiteral("g-colleagues"));
    EXPECT_TRUE(contactList->source().switchMode());
    EXPECT_TRUE(vendaro::test::waitUntil([this] { return !filter->window()->isVisible(); }))
        << "the list closes the dialog once it assigns";

    contactList->done();
    EXPECT_FALSE(box->assignMode());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}
