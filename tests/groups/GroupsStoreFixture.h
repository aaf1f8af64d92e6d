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

// One test's address books and database: vCard folders written by the
// test, a real SQLite file, a settings file, and the contact services over
// them.
//
//   default  "Contacts" (local): anna, ben; group Friends (anna)
//   archive  "Archive" (local, made read-only by tests that need it): cleo;
//            group Old (cleo)
//   exch     "Exchange" (exchange, takes no groups): eve
class GroupsStoreTest : public CardStoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void writeCard(const QString &container, const QString &uid, const QStringList &lines);
    void writeGroup(const QString &container, const QString &uid, const QString &name, const QStringList &members);
    // The lines of a card file of the tree, without the line ends.
    QStringList cardLines(const QString &container, const QString &fileName) const;
    // Card files of a container that are groups, by their FN.
    QStringList groupNames(const QString &container) const;
    void setReadOnly(const QString &container, bool readOnly);

    QStringList readOnlyFolders;
};
