#pragma once

#include "QtPrinters.h"
#include "core/ToolBox.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

// A fresh data folder with a created database and settings file per test,
// and the shared services object on them.
class MailingFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Each row of a query on a connection of the test's own, its columns
    // joined by "|" (NULL as "NULL").
    static QStringList rows(const QString &sql);
    // Runs statements on a connection of the test's own.
    static void exec(const QString &sql);

    QString folder;
    std::unique_ptr<ToolBox> box;
    // Set by fixtures that give the test a session bus of its own.
    bool keepSessionBus = false;
};
