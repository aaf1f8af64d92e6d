#pragma once

#include "CardFolders.h"
#include "SqlRows.h"
#include "TestEnvironment.h"
#include "core/ToolBox.h"
#include "foundation/DataPaths.h"
#include "foundation/Defaults.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

// One test's contact folder: vCard folders the test writes below a fresh
// folder that the program takes for its address books, a data folder and
// a settings file of the test's own, and the shared services object over
// them once the test makes it. Cards land as sync tools and the store
// write them: beside, then renamed over.
class ContactFolderFixture : public ::testing::Test
{
protected:
    // The fresh folder is named after the kind of test.
    explicit ContactFolderFixture(QString name)
        : m_name(std::move(name))
    {
    }

    void SetUp() override
    {
        folder = vendaro::test::freshFolder(m_name);
        root = folder + QStringLiteral("/contacts");
        QDir().mkpath(root);
        DataPaths::setDataFolderOverride(folder + QStringLiteral("/data"));
        Defaults::useFile(folder + QStringLiteral("/Vendaro.ini"));
        m_savedRoot = qgetenv("VENDARO_CONTACTS");
        qputenv("VENDARO_CONTACTS", root.toUtf8());
    }

    // After the test's own objects are gone.
    void TearDown() override
    {
        qputenv("VENDARO_CONTACTS", m_savedRoot);
        DataPaths::setDataFolderOverride(QString());
    }

    // A vCard 4.0 file <uid>.vcf in the container's folder.
    void writeCard(const QString &container, const QString &uid, const QStringList &lines)
    {
        writeContainerFile(container, uid + QStringLiteral(".vcf"),
                           vendaro::test::vCardText(QStringLiteral("4.0"), uid, lines));
    }
    void writeContainerFile(const QString &container, const QString &file, const QString &text)
    {
        vendaro::test::writeContainerFile(root, container, file, text, vendaro::test::FileWrite::Renamed);
    }

    sqlite3 *db() const { return toolBox->database(); }
    void exec(const QString &sql) { vendaro::test::sqlExec(db(), sql); }
    // Rows as columns joined by "|", NULL as empty.
    QStringList rows(const QString &sql) { return vendaro::test::sqlRows(db(), sql, QString()); }

    QString folder;
    QString root;
    std::unique_ptr<ToolBox> toolBox;

private:
    QString m_name;
    QByteArray m_savedRoot;
};
