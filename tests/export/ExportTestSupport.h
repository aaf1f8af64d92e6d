#pragma once

#include "contacts/PersonObj.h"
#include "export/ExportWindowController.h"
#include "export/PrintWindowController.h"
#include "QuietArea.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class ToolBox;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A copy of the fixture address books (tests/export/fixtures/contacts: the
// sources "home" and "office") in a fresh folder; returns its root.
QString copyFixtureContacts(const QString &name);

// A listed person as the contact list hands it over.
PersonObj listedPerson(const QString &personId, const QString &containerId, const QStringList &groups = {});
// The fixture's contacts in list order: ANNA, BERT, CARLA (home), ACME, DORA,
// EMPTY (office).
QList<PersonObj> fixturePersons();

// The contact list as the export and print windows meet it: it tells them
// whether it is being rebuilt and hands over the shown persons when asked,
// to the export window when one is set, else to the print window.
class FakeArea : public QuietArea
{
public:
    void handleBlocking() override
    {
        const QString flag = blocked ? QStringLiteral("1") : QStringLiteral("0");
        if (exportWindow)
            exportWindow->handleBlockedExport(flag);
        else if (printWindow)
            printWindow->handleBlockedPrint(flag);
    }
    void arrayPersonObjectsForExport() override
    {
        if (exportWindow)
            exportWindow->personObjectsToExport(persons);
        else if (printWindow)
            printWindow->personObjectsToPrint(persons);
    }
    ExportWindowController *exportWindow = nullptr;
    PrintWindowController *printWindow = nullptr;
    QList<PersonObj> persons;
    bool blocked = false;
};

// A fresh data folder, settings file and address-book copy, and the shared
// services object with its database created. English texts are installed,
// the locale is en_US.
class ExportToolBoxTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Database reports (failed statements) since SetUp.
    QStringList reports() const;

    QString folder;
    QString contactsRoot;
    std::unique_ptr<ToolBox> box;
};
