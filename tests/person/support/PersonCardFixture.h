#pragma once

#include "contacts/PersonObj.h"
#include "core/ToolBox.h"
#include "person/PersonPaneDelegate.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStringList>
#include <memory>

class KitHostView;
class PersonCardController;

// Stands in for the contact list around the person panes: records every
// call, and empties its slot when asked to.
class RecordingPaneDelegate : public PersonPaneDelegate
{
public:
    void changePersonContentMode(const QString &mode) override { calls.append(QStringLiteral("mode ") + mode); }
    void switchPersonVC(const QString &word) override { calls.append(QStringLiteral("switch ") + word); }
    void handleToolBarButtonStatus() override {}
    void refreshTouchBar() override {}
    void removePersonViewController() override { calls.append(QStringLiteral("remove")); }
    void newDisplayingPerson(const QString &text) override { calls.append(QStringLiteral("displaying ") + text); }
    void handleLoadLaunch() override { calls.append(QStringLiteral("load")); }
    void handleRefreshContacts() override { calls.append(QStringLiteral("refresh")); }
    void executeDeleteContact(const PersonObj &person) override
    {
        calls.append(QStringLiteral("delete ") + person.personId());
    }

    QStringList calls;
};

// The program's shared services object over a private copy of
// tests/person/fixtures/tree, a main window whose right pane hosts the
// person panes, recorded alerts and a recording list.
class PersonCardFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString cardPath(const QString &container, const QString &file) const;
    QByteArray cardBytes(const QString &container, const QString &file) const;
    void setReadOnly(const QString &container, bool readOnly);

    // The person as the list hands it to a pane.
    PersonObj listPerson(const QString &identifier, const QString &containerId);
    // A card on the person in the mode, shown in the right pane.
    PersonCardController &openCard(const PersonObj &person, qint64 mode);
    // Answers the question sheet on the main window with the button.
    bool answerSheet(const QString &button);

    QString root;
    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *rightHost = nullptr;
    std::unique_ptr<ToolBox> box;
    RecordingPaneDelegate list;
    QStringList alerts; // "title|message"
    std::unique_ptr<PersonCardController> card;
};
