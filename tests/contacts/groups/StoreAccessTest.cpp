/*
 * Exercises the layer between the program and the contact store: observing changes, saving and
 * fetching. Each test writes a tree of cards, opens the store on it and takes the access object
 * from the services. Observation is counted by references, and a change reaches the listener only
 * while at least one reference is held. Notices and delayed releases arrive through the event
 * loop, so the tests wait by running that loop until a condition holds or the time is up.
 */
#include "ContactDataFixture.h"

#include "contacts/ContactStoreAccess.h"
#include "contacts/StoreChangeListener.h"
#include "core/StoredFormats.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// Counts the notices it receives. The tests ask only whether the number has grown, so several
// notices for one change do no harm.
class CountingListener : public StoreChangeListener
{
public:
    void cnContactStoreDidChange() override { ++calls; }
    int calls = 0;
};

// Runs the event loop in this thread, because timers and queued notices are not delivered while a
// test merely sleeps. The condition is evaluated once more at the end, so a success in the very
// last pass still counts and a timeout gives false. The condition may be called many times and
// should have no side effects.
bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

class StoreAccessTest : public ContactDataTest
{
};

TEST_F(StoreAccessTest, ObserverIsRegisteredOnceAndAReleaseWithoutReferenceChangesNothing)
{
    writeDefaultTree();
    openStore();
    ContactStoreAccess &access = services->storeAccess();

    // "1" takes a reference and "0" gives one back. A release at zero has to leave the counter at
    // 0: if it fell to -1, the next "1" would only bring it back to 0 and no observer would be
    // registered.
    access.addressBookObserver(QStringLiteral("0"));
    EXPECT_EQ(access.counterObserverAddressBook(), 0);
    EXPECT_FALSE(access.isObserverRegistered());

    access.addressBookObserver(QStringLiteral("1"));
    EXPECT_TRUE(access.isObserverRegistered());
    access.addressBookObserver(QStringLiteral("1"));
    access.addressBookObserver(QStringLiteral("0"));
    EXPECT_EQ(access.counterObserverAddressBook(), 1);
    EXPECT_TRUE(access.isObserverRegistered());
    // The last reference goes here, 1 to 0, and only now is the observer removed.
    access.addressBookObserver(QStringLiteral("0"));
    EXPECT_FALSE(access.isObserverRegistered());
}

TEST_F(StoreAccessTest, DelayedReleaseDropsOneReferenceAndAReplacedReleaseGivesUpItsOwn)
{
    writeDefaultTree();
    openStore();
    ContactStoreAccess &access = services->storeAccess();
    access.addressBookObserver(QStringLiteral("1"));
    access.addressBookObserver(QStringLiteral("1"));
    access.addressBookObserver(QStringLiteral("1"));

    // The release due in 10 seconds is still pending when the second call replaces it. Its
    // reference is dropped at once, 3 to 2, since its timer will not fire any more; without that
    // the observer would stay registered for good. The check for 2 comes before the event loop
    // runs, so the short timer cannot have fired yet.
    access.launchAddressbookObserverDeakt(10.0);
    ASSERT_NE(access.timerObserverAddressBook(), nullptr);
    access.launchAddressbookObserverDeakt(0.01);
    EXPECT_EQ(access.counterObserverAddressBook(), 2) << "the replaced release gave up its reference";
    // The timer pointer returns to null once the release has run, which takes the counter from 2
    // to 1. The remaining reference keeps the observer registered.
    ASSERT_TRUE(waitFor([&] { return access.timerObserverAddressBook() == nullptr; }));
    EXPECT_EQ(access.counterObserverAddressBook(), 1);
    EXPECT_TRUE(access.isObserverRegistered());
}

TEST_F(StoreAccessTest, AnOutsideChangeReachesTheListenerAndMarksTheRefreshSetting)
{
    writeDefaultTree();
    openStore();
    CountingListener listener;
    ContactStoreAccess &access = services->storeAccess();
    access.setStoreChangeListener(&listener);
    access.addressBookObserver(QStringLiteral("1"));
    store->rescan();

    writeCard(QStringLiteral("default"), QStringLiteral("new"), {QStringLiteral("FN:New Person")});
    ASSERT_TRUE(waitFor([&] { return listener.calls > 0; })) << "no notification within 3 s";
    EXPECT_EQ(StoredFormats::getUserDefaultsInt(QStringLiteral("settingsToBeRefreshed")), 1);
    EXPECT_FALSE(access.lastChangeWasOwnWrite());

    // The program's own write is forwarded too, marked as its own.
    const int outside = listener.calls;
    StoreContact own;
    own.setGivenName(QStringLiteral("Own"));
    SaveRequest request;
    request.addContact(own, QStringLiteral("default"));
    ASSERT_TRUE(access.executeSaveRequest(request));
    ASSERT_TRUE(waitFor([&] { return listener.calls > outside; }));
    EXPECT_TRUE(access.lastChangeWasOwnWrite());

    // Without a reference nothing is forwarded.
    access.addressBookObserver(QStringLiteral("0"));
    const int before = listener.calls;
    // The store's own notice of the change is the moment a registered
    // observer would have heard of it.
    int noticed = 0;
    const QMetaObject::Connection counting =
        QObject::connect(store.get(), &ContactStore::storeDidChange, [&noticed] { ++noticed; });
    writeCard(QStringLiteral("default"), QStringLiteral("later"), {QStringLiteral("FN:Later Person")});
    ASSERT_TRUE(waitFor([&] { return noticed > 0; }));
    // The lambda holds a reference to the local counter, while the store belongs to the fixture
    // and outlives this function, so the connection must end here.
    QObject::disconnect(counting);
    EXPECT_EQ(listener.calls, before);
}

TEST_F(StoreAccessTest, EveryWriteNotesItsTimeFirstAndFailsWithoutAStore)
{
    writeDefaultTree();
    openStore();
    ContactStoreAccess &access = services->storeAccess();
    // The time noted by the write has to lie between this moment and the one read after the save.
    const double before = ContactStoreAccess::absoluteTimeNow();
    StoreContact contact;
    contact.setGivenName(QStringLiteral("Noted"));
    SaveRequest request;
    request.addContact(contact, QStringLiteral("default"));
    ASSERT_TRUE(access.executeSaveRequest(request));
    EXPECT_GE(access.dismissRefreshOnce(), before);
    EXPECT_LE(access.dismissRefreshOnce(), ContactStoreAccess::absoluteTimeNow());

    // Without a store a save returns false and fills the error, and a fetch returns an empty
    // result; neither may reach for the missing store.
    services->setCnContactStore(nullptr);
    StoreError error;
    EXPECT_FALSE(access.executeSaveRequest(request, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(access.allocContactWithIdentifier(QStringLiteral("anna"), ContactKeys(), false));
}

TEST_F(StoreAccessTest, IndividualFetchFindsTheCardAndFallsBackToTheUnifiedContact)
{
    writeDefaultTree();
    openStore();
    ContactStoreAccess &access = services->storeAccess();

    // The second card of the linked contact has an identifier of its own.
    QString secondCard;
    ContactFetchRequest request;
    request.predicate = ContactPredicate::inContainer(QStringLiteral("work"));
    // Unified results would merge the linked cards under the identifier "linked", and the second
    // card's own identifier would not show up.
    request.unifyResults = false;
    for (const StoreContact &card : store->contactsWithFetchRequest(request)) {
        if (card.identifier().startsWith(QLatin1String("linked")))
            secondCard = card.identifier();
    }
    ASSERT_NE(secondCard, QStringLiteral("linked"));

    // The last argument asks for the individual card. With true the result is this one card with
    // its single mail address; with false the same identifier leads to the unified contact, which
    // answers with the identifier "linked".
    const auto individual = access.allocContactWithIdentifier(secondCard, ContactKey::EmailAddresses, true);
    ASSERT_TRUE(individual);
    EXPECT_FALSE(individual->isUnified());
    EXPECT_EQ(individual->emailAddresses().size(), 1);

    const auto unified = access.allocContactWithIdentifier(secondCard, ContactKey::EmailAddresses, false);
    ASSERT_TRUE(unified);
    EXPECT_TRUE(unified->isUnified());
    EXPECT_EQ(unified->identifier(), QStringLiteral("linked"));

    // An identifier that matches neither a card nor a unified contact gives an empty result.
    EXPECT_FALSE(access.allocContactWithIdentifier(QStringLiteral("nobody"), ContactKeys(), true));
}

TEST_F(StoreAccessTest, CopyOfAContactKeepsEachNamePartInItsField)
{
    // The name parts all differ, so a prefix that landed in the suffix field, or the reverse,
    // would be noticed. The copy carries no identifier.
    StoreContact source;
    source.setNamePrefix(QStringLiteral("Dr."));
    source.setGivenName(QStringLiteral("Hans"));
    source.setFamilyName(QStringLiteral("Muster"));
    source.setNameSuffix(QStringLiteral("jr."));
    source.setNote(QStringLiteral("note"));
    source.setBirthday(DateComponents(0, 5, 17));
    source.setEmailAddresses({{QStringLiteral("vd:work"), QStringLiteral("h@m.example")}});

    const StoreContact copy = ContactStoreAccess::allocContactOfContact(source);
    EXPECT_EQ(copy.namePrefix(), QStringLiteral("Dr."));
    EXPECT_EQ(copy.nameSuffix(), QStringLiteral("jr."));
    EXPECT_EQ(copy.givenName(), QStringLiteral("Hans"));
    EXPECT_EQ(copy.note(), QStringLiteral("note"));
    EXPECT_EQ(copy.birthday(), DateComponents(0, 5, 17));
    EXPECT_EQ(copy.emailAddresses(), source.emailAddresses());
    EXPECT_TRUE(copy.identifier().isEmpty());
}
