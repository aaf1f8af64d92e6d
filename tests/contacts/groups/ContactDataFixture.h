#pragma once

#include "contacts/ContactDataHost.h"
#include "CardStoreFixture.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "core/Database.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Stands in for the shared services object: records alerts, writes the
// cache row of an edited contact the way the cache writer does (the fields
// the tests read), and keeps a small address index.
class RecordingHost : public ContactDataHost
{
public:
    void alertTitle(const QString &title, const QString &message, const QString &button) override;
    void cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *person,
                            qint64 mode) override;
    bool refreshOriginalDone() const override { return refreshDone; }
    void removeAonEntry(const QString &personId) override { aonArray.removeOne(personId); }

    Database *database = nullptr;
    QStringList alerts; // "title|message"
    bool refreshDone = false;
    QStringList aonArray;
};

// One test's world: a contact store over vCard folders written by the test,
// a real SQLite file, a settings file, and the services wired to them.
//
// The default tree:
//   default  "Contacts" (local): anna, ben, linked (card 1 of 2), groups
//            Friends (anna, linked), Colleagues (ben), and a leftover
//            probe group VdDummyGroup
//   exch     "Exchange" (exchange): eve
//   work     "Work" (carddav): linked (card 2 of 2), dora, group Team
//            (dora, linked)
class ContactDataTest : public CardStoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a vCard 4.0 file into a container folder (created as needed).
    void writeCard(const QString &container, const QString &uid, const QStringList &lines);
    void writeGroup(const QString &container, const QString &uid, const QString &name, const QStringList &memberUids);
    void writeDefaultTree();
    // Opens the store over the tree and wires the services.
    void openStore();

    RecordingHost host;
};
