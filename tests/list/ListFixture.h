#pragma once

#include "contacts/ContactCache.h"
#include "contacts/ContactRefresh.h"
#include "core/ToolBox.h"
#include "list/ContactListModel.h"
#include "list/ContactListPanel.h"
#include "ContactFolderFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// A panel that records what the list data tells it.
class RecordingPanel : public ContactListPanel
{
public:
    void loadTableViewOnMain() override { ++reloads; }
    void sectionIndexTitlesForTableView() override { ++indexStrips; }
    void setCountText(const QString &text) override { countText = text; }
    void searchFieldEnable(const QString &enable) override { searchField.append(enable); }
    void buttonGroupOn(const QString &on) override { groupItem = on; }
    void buttonFilterOn(const QString &on) override { filterItem = on; }
    void handleToolBarButtonStatus() override { ++toolbarStates; }

    int reloads = 0;
    int indexStrips = 0;
    int toolbarStates = 0;
    QString countText;
    QStringList searchField;
    QString groupItem;
    QString filterItem;
};

// One test's world for the contact list: vCard folders written by the
// test, the shared services object over them with a real SQLite file and a
// settings file of its own, the contact cache filled by a real refresh, and
// the list data over that cache.
class ListFixture : public ContactFolderFixture
{
protected:
    ListFixture()
        : ContactFolderFixture(QStringLiteral("list"))
    {
    }
    void TearDown() override;

    // A group card listing the members' UIDs.
    void writeGroup(const QString &container, const QString &uid, const QString &name, const QStringList &members);
    QString cardPath(const QString &container, const QString &uid) const;

    // The shared object over the tree (access answered), the cache and the
    // list data wired to the refresh; then one refresh fills the cache.
    void start();
    // The same wiring, without waiting for the store's answer.
    void assemble();
    ContactRefresh::Outcome refreshNow();
    // Requests a load and waits for its end; answers whether it published.
    bool loadNow();
    // Waits for a load to end after the loads counted in loadsBefore (those
    // ended so far when it is -1); answers whether the last one published.
    bool waitForLoadEnd(int timeoutMs = 10000, qsizetype loadsBefore = -1);
    // Requests a filter run and waits until it is published.
    bool searchNow(qint64 mode, const QString &text);

    // The shown list as "key:name,name key:name".
    QString shownLayout() const;
    QStringList shownNames() const;

    std::unique_ptr<ContactCache> cache;
    std::unique_ptr<ContactListModel> model;
    RecordingPanel panel;
    QList<bool> loadEnds;
    int searchesPublished = 0;
};
