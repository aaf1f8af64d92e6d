#pragma once

#include "core/ToolBox.h"
#include "groups/FilterDelegate.h"
#include "QuietArea.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStringList>

#include <memory>

class FilterViewControllerImpl;
class FilterWindowControllerImpl;
class KitHostView;
class ListView;

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The contact list as the dialogs see it: every call recorded as
// "word:argument".
class RecordingArea : public QuietArea
{
public:
    void applyFilter() override { calls.append(QStringLiteral("applyFilter")); }
    void controlBackWithParam(const QString &word, const QString &param) override
    {
        calls.append(word + QLatin1Char(':') + param);
    }
    void handleLoadLaunch() override { calls.append(QStringLiteral("handleLoadLaunch")); }
    void callArrangeDetail() override { calls.append(QStringLiteral("callArrangeDetail")); }
    void handleBarButtons() override { calls.append(QStringLiteral("handleBarButtons")); }
    void updateCountOfAssign(const QList<AssignedObj> &, const QList<AssignedObj> &) override
    {
        calls.append(QStringLiteral("updateCountOfAssign"));
    }
    void updateGroupOfPerson(const PersonObj &) override { calls.append(QStringLiteral("updateGroupOfPerson")); }
    void determineNfExisting() override { calls.append(QStringLiteral("determineNfExisting")); }
    void filterMailingCount() override { calls.append(QStringLiteral("filterMailingCount")); }

    QStringList calls;
};

// The mailing, export and print windows as receivers of the dialog.
class RecordingReceiver : public FilterDelegate
{
public:
    void applyFilter() override { calls.append(QStringLiteral("applyFilter")); }
    void controlBackWithValue(const QString &word, const QString &value) override
    {
        calls.append(word + QLatin1Char(':') + value);
    }
    void controlBackWithParam(const QString &word, const QString &param) override
    {
        calls.append(word + QLatin1Char(':') + param);
    }
    void controlBack(const QString &word) override { calls.append(word); }
    void filterMailingCount() override { calls.append(QStringLiteral("filterMailingCount")); }

    QStringList calls;
};

// A shown main window, the shared services object over a vCard tree, a real
// database and a settings file of the test's own, and the dialog's window
// controller.
//
//   default "Contacts" (local): anna, ben; groups Colleagues (ben), Friends (anna)
//   work    "Work" (carddav): dora; group Team (dora)
//   exch    "Exchange" (exchange): eve
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings or files to write before the shared object starts.
    virtual void prepare() {}
    // Opens the tree with access, or a missing folder without it.
    void startToolBox(bool withAccess = true);

    void writeCard(const QString &container, const QString &uid, const QStringList &lines);
    void writeGroup(const QString &container, const QString &uid, const QString &name, const QStringList &members);
    void writeContainerFile(const QString &container, const QString &file, const QString &text);
    QStringList groupNames(const QString &container) const;

    void exec(const QString &sql);
    QStringList rows(const QString &sql);

    FilterViewControllerImpl *dialog() const;
    ListView *list() const;
    // Presses a row of the list as the user does.
    void click(qint64 section, qint64 row);
    // The list's shown row texts, section by section ("|" between sections).
    QString shownRows() const;

    QString folder;
    QString root;
    QByteArray savedContacts;
    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *hostView = nullptr;
    std::unique_ptr<ToolBox> box;
    RecordingArea area;
    std::shared_ptr<RecordingReceiver> receiver;
    std::unique_ptr<FilterWindowControllerImpl> filter;
    QStringList alerts;
};
