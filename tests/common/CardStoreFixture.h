#pragma once

#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "contacts/ContactServices.h"
#include "contactstore/ContactStore.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

#include <sqlite3.h>

// One test's address books over a real database: vCard folders the test
// writes, a real SQLite file and a settings file of the test's own, and the
// contact store and services a test opens over them.
class CardStoreFixture : public ::testing::Test
{
protected:
    // A fresh folder named after the kind of test, with the contacts root
    // in it; the data folder and the settings file point into it.
    void makeFolders(const QString &name)
    {
        folder = vendaro::test::freshFolder(name);
        root = folder + QStringLiteral("/contacts");
        QDir().mkpath(root);
        DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
        Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
    }

    void writeContainerFile(const QString &container, const QString &file, const QString &text)
    {
        vendaro::test::writeContainerFile(root, container, file, text);
    }

    // SQL on the test's database; rows as columns joined by "|".
    void exec(const QString &sql) { vendaro::test::sqlExec(database.database(), sql); }
    QStringList rows(const QString &sql) { return vendaro::test::sqlRows(database.database(), sql); }
    void insertCacheRow(const QString &personId, const QString &containerId, const QString &vdGroups)
    {
        SqlStatement insert(database.database(),
                            QStringLiteral("insert into tableCache2 (personId,containerId,vdGroups) values (?,?,?)"));
        insert.bindAll({personId, containerId, vdGroups});
        EXPECT_EQ(insert.step(), SQLITE_DONE);
    }

    QString folder;
    QString root;
    Database database;
    std::unique_ptr<ContactStore> store;
    std::unique_ptr<ContactServices> services;
};
