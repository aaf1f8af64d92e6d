#pragma once

#include "contacts/ContactDataHost.h"
#include "contacts/ContactServices.h"
#include "contacts/PersonObj.h"
#include "contactstore/ContactStore.h"
#include "core/Database.h"
#include "person/BirthdayCalculator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// Stands in for the shared services object towards the contact data:
// records alerts and the cache rows written after an edit.
class RecordingContactHost : public ContactDataHost
{
public:
    void alertTitle(const QString &title, const QString &message, const QString &button) override;
    void cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *person,
                            qint64 mode) override;
    bool refreshOriginalDone() const override { return false; }
    void removeAonEntry(const QString &) override {}

    QStringList alerts;      // "title|message"
    QStringList cachedRows;  // "identifier|container|mode"
};

// One test's address books: a private copy of tests/person/fixtures/tree
// (containers "default" and "archive"), a real SQLite file, a settings
// file, and the contact-data services over them.
class PersonStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString cardPath(const QString &container, const QString &file) const;
    QByteArray cardBytes(const QString &container, const QString &file) const;
    // Makes a container folder read-only (as for any user, root included:
    // the store reads the permission bits).
    void setReadOnly(const QString &container, bool readOnly);

    // The person as the list hands it to the card: identifiers, names,
    // container, note and the dates completed by the calculator; the
    // labelled values come from the card's own fetch.
    PersonObj personFromStore(const QString &identifier, const QString &containerId);

    QString root;
    Database database;
    RecordingContactHost host;
    std::unique_ptr<ContactStore> store;
    std::unique_ptr<ContactServices> services;
    BirthdayCalculator calculator{BirthdayCalculator::Settings(), [] { return QDate(2025, 5, 20); }};
};
