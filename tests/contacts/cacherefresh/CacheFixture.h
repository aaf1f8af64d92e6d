#pragma once

#include "contacts/ContactRefresh.h"
#include "contacts/LaunchRefreshHost.h"
#include "ContactFolderFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

class ContactCache;
class ToolBox;
struct sqlite3;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The refresh's list before the list panel exists, keeping the failures it
// is told of instead of showing them.
class RecordingRefreshHost : public LaunchRefreshHost
{
public:
    using LaunchRefreshHost::LaunchRefreshHost;
    void refreshFailed(const QString &message) override { failures.append(message); }
    // As the list does once it has been shown; the test ends the load.
    bool cancelLoad() override
    {
        ++loadsCalledOff;
        return true;
    }
    QStringList failures;
    int loadsCalledOff = 0;
};

// One test's world for the contact cache: vCard folders written by the
// test, the shared services object over them with a real SQLite file and a
// settings file of its own, and the contact cache wired to it.
class CacheFixture : public ContactFolderFixture
{
protected:
    CacheFixture()
        : ContactFolderFixture(QStringLiteral("cache"))
    {
    }
    void SetUp() override;
    void TearDown() override;

    void removeCard(const QString &container, const QString &uid);
    // default (local): anna, ben, linked; work (carddav): linked, dora.
    void writeSmallTree();

    // Makes the shared object over the tree and waits for its access answer.
    void startToolBox();
    // Requests a refresh and waits for its end.
    ContactRefresh::Outcome refreshNow();
    // Waits for the next end of a refresh; false after the timeout.
    bool waitForRefreshEnd(int timeoutMs, ContactRefresh::Outcome *outcome = nullptr);

    std::unique_ptr<ContactCache> cache;
    std::unique_ptr<RecordingRefreshHost> listHost;
    QList<ContactRefresh::Outcome> outcomes;
};
