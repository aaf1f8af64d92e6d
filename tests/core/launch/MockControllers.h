#pragma once

#include "list/AreaViewController.h"
#include "export/ExportWindowController.h"
#include "groups/FilterWindowController.h"
#include "settings/HelpWindowController.h"
#include "mailing/HtmlWindowController.h"
#include "settings/ListSettingsWindowController.h"
#include "settings/MoreWindowController.h"
#include "settings/PreferencesPane.h"
#include "settings/PreferencesWindowController.h"
#include "export/PrintWindowController.h"
#include "controls/SSWindowController.h"
#include "list/ToolBarController.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// googletest calls such an overload when it prints a value of this type. An empty list prints as
// {}, and two entries as {"a", "b"}.
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *out << '}';
}

// Stand-ins for the windows of the later subsystems. Each writes what it is
// asked into one shared call log, as "<name>.<call>[:<argument>]", and owns a
// plain window that close() hides.
struct CallLog
{
    // Open to the tests, which clear it after their preparations and then compare the whole list.
    QStringList calls;
    void add(const QString &call) { calls.append(call); }
    // The calls that start with the prefix, in order.
    QStringList of(const QString &prefix) const
    {
        // The match is plain text and case-sensitive, so the prefix should include the dot:
        // "filter" would also pick up entries starting with "filterView.".
        QStringList out;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                out.append(call);
        }
        return out;
    }
};

class MockWindowBase
{
public:
    // The widget has no parent, so it is a top-level window, and it stays hidden until showMock().
    // The title is taken from m_name because the parameter has already been moved from.
    MockWindowBase(CallLog &log, QString name)
        : m_log(log)
        , m_name(std::move(name))
        , m_window(std::make_unique<QWidget>())
    {
        m_window->setWindowTitle(m_name);
        m_window->resize(200, 150);
    }
    // Leaves no entry, unlike window() in the derived classes, so tests can look at the widget
    // without changing the log they compare.
    QWidget *mockWindow() const { return m_window.get(); }
    const QString &name() const { return m_name; }

protected:
    // Can be const, as the const window() overrides need, because m_log is a reference and the log
    // behind it remains writable.
    void record(const QString &call) const { m_log.add(m_name + QLatin1Char('.') + call); }
    void showMock() const
    {
        // The entry follows the call to show(), so anything logged while the widget is being shown
        // stands before it.
        m_window->show();
        record(QStringLiteral("showWindow"));
    }
    void closeMock() const
    {
        // Hides the widget and keeps it alive, so a registered pointer stays valid and the window
        // can be shown again.
        m_window->hide();
        record(QStringLiteral("close"));
    }

    CallLog &m_log;
    QString m_name;
    std::unique_ptr<QWidget> m_window;
};

// The window controllers register their windows with the shared object as
// the real ones do, so the commands can find them open.
class MockFilter : public FilterWindowController, public MockWindowBase
{
public:
    MockFilter(CallLog &log, std::function<void(QWidget *)> registerWindow)
        : MockWindowBase(log, QStringLiteral("filter"))
        , m_register(std::move(registerWindow))
    {
    }
    void setToolBox(ToolBox *) override { record(QStringLiteral("setToolBox")); }
    void setParmFilter(qint64 mode) override { record(QStringLiteral("setParmFilter:%1").arg(mode)); }
    QWidget *window() const override
    {
        // Asking for the window is logged too, so a test that compares the complete log has to
        // count these entries.
        record(QStringLiteral("window"));
        return mockWindow();
    }
    void showWindow() override
    {
        m_register(mockWindow());
        showMock();
    }
    void close() override { closeMock(); }
    void callForGroups() override { record(QStringLiteral("callForGroups")); }
    void callForAssign() override { record(QStringLiteral("callForAssign")); }
    void callForFilter() override { record(QStringLiteral("callForFilter")); }
    void callForMailingGroups(const TableMailingObj &) override { record(QStringLiteral("callForMailingGroups")); }
    void callForMailingAoN(const TableMailingObj &) override { record(QStringLiteral("callForMailingAoN")); }
    void callForContactFields(const QVariantList &fields) override
    {
        // Only the first field is logged. An empty list gives an invalid value and so an entry
        // with nothing after the colon.
        record(QStringLiteral("callForContactFields:%1").arg(fields.value(0).toString()));
    }
    void callForExportAddresses(const QVariantList &addresses) override
    {
        record(QStringLiteral("callForExportAddresses:%1").arg(addresses.value(0).toString()));
    }

private:
    std::function<void(QWidget *)> m_register;
};

// Serves any controller interface that declares these four functions with the same signatures;
// otherwise the overrides don't compile. An interface with further pure virtual functions needs a
// subclass, as MockExport and MockPrint show.
template <class Interface>
class MockSimpleWindow : public Interface, public MockWindowBase
{
public:
    MockSimpleWindow(CallLog &log, const QString &name, std::function<void(QWidget *)> registerWindow = {})
        : MockWindowBase(log, name)
        , m_register(std::move(registerWindow))
    {
    }
    void setToolBox(ToolBox *) override { record(QStringLiteral("setToolBox")); }
    QWidget *window() const override
    {
        record(QStringLiteral("window"));
        return mockWindow();
    }
    void showWindow() override
    {
        // The callback is optional; without one the window is shown but not registered.
        if (m_register)
            m_register(mockWindow());
        showMock();
    }
    void close() override { closeMock(); }

protected:
    std::function<void(QWidget *)> m_register;
};

class MockHelp : public MockSimpleWindow<HelpWindowController>
{
public:
    using MockSimpleWindow::MockSimpleWindow;
    void changeThemeHelp() override { record(QStringLiteral("changeThemeHelp")); }
};

using MockMore = MockSimpleWindow<MoreWindowController>;
using MockHtml = MockSimpleWindow<HtmlWindowController>;
using MockListSettings = MockSimpleWindow<ListSettingsWindowController>;

class MockExport : public MockSimpleWindow<ExportWindowController>
{
public:
    using MockSimpleWindow::MockSimpleWindow;
    void callNormal() override { record(QStringLiteral("callNormal")); }
    // This and the next function do nothing and leave no entry, so the log can't tell whether they
    // were called. The same holds for their counterparts in MockPrint.
    void handleBlockedExport(const QString &) override {}
    void personObjectsToExport(const QList<PersonObj> &) override {}
};

class MockPrint : public MockSimpleWindow<PrintWindowController>
{
public:
    using MockSimpleWindow::MockSimpleWindow;
    // The mode becomes part of the entry: a call with 2 is logged as "printer's
    // name.setParmSubMode:2".
    void setParmSubMode(qint64 mode) override { record(QStringLiteral("setParmSubMode:%1").arg(mode)); }
    void addPersonObj(const PersonObj &) override { record(QStringLiteral("addPersonObj")); }
    void handleBlockedPrint(const QString &) override {}
    void personObjectsToPrint(const QList<PersonObj> &) override {}
};

// All panes log under the common prefix "pane." with their identifier at the end, so one call of
// CallLog::of() collects them in the order they were set up. A pane has no view, and callers get a
// null pointer for it.
class MockPane : public PreferencesPane
{
public:
    MockPane(CallLog &log, QString identifier)
        : m_log(log)
        , m_identifier(std::move(identifier))
    {
    }
    void setToolBox(ToolBox *) override { m_log.add(QStringLiteral("pane.setToolBox:") + m_identifier); }
    QString identifier() const override { return m_identifier; }
    QString toolbarItemImage() const override { return {}; }
    QString toolbarItemLabel() const override { return m_identifier; }
    double usedHeight() const override { return 100; }
    QWidget *view() override { return nullptr; }

private:
    CallLog &m_log;
    QString m_identifier;
};

class MockPreferences : public MockSimpleWindow<PreferencesWindowController>
{
public:
    // Passes no registration callback, so showing this window doesn't announce it through one. The
    // bases are complete by the time the body runs, so the construction itself can be logged:
    // panes a and b with the title T give "prefs.init:a,b:T".
    MockPreferences(CallLog &log, QStringList paneIdentifiers, const QString &title)
        : MockSimpleWindow(log, QStringLiteral("prefs"))
    {
        record(QStringLiteral("init:%1:%2").arg(paneIdentifiers.join(QLatin1Char(',')), title));
    }
    void selectControllerWithIdentifier(const QString &identifier) override
    {
        record(QStringLiteral("select:") + identifier);
    }
    void windowSizeAndPos() override { record(QStringLiteral("windowSizeAndPos")); }
};

class MockArea : public AreaViewController
{
public:
    // Has no window and so doesn't use MockWindowBase; the entries carry the fixed prefix "area.".
    explicit MockArea(CallLog &log)
        : m_log(log)
    {
    }
    void done() override { m_log.add(QStringLiteral("area.done")); }
    void add() override { m_log.add(QStringLiteral("area.add")); }
    void buttonMailingAreaPressed() override { m_log.add(QStringLiteral("area.buttonMailingAreaPressed")); }
    void handlePrintFromMenu() override { m_log.add(QStringLiteral("area.handlePrintFromMenu")); }
    void buttonGroupsSetSelected(const QString &s) override { m_log.add(QStringLiteral("area.groupsSelected:") + s); }
    void buttonFilterSetSelected(const QString &s) override { m_log.add(QStringLiteral("area.filterSelected:") + s); }
    void windowDidResize() override { m_log.add(QStringLiteral("area.windowDidResize")); }
    void changeThemeArea() override { m_log.add(QStringLiteral("area.changeThemeArea")); }
    void loadTableViewOnMain() override { m_log.add(QStringLiteral("area.loadTableViewOnMain")); }
    void handleReloadTableView() override { m_log.add(QStringLiteral("area.handleReloadTableView")); }
    void handleSearch(qint64 mode) override { m_log.add(QStringLiteral("area.handleSearch:%1").arg(mode)); }
    void handleLoadLaunch() override { m_log.add(QStringLiteral("area.handleLoadLaunch")); }
    void handleRefreshContacts() override { m_log.add(QStringLiteral("area.handleRefreshContacts")); }
    void updateScroller() override { m_log.add(QStringLiteral("area.updateScroller")); }
    void arrange() override { m_log.add(QStringLiteral("area.arrange")); }

private:
    CallLog &m_log;
};

// A controller of an auxiliary window that answers the window's hooks.
class MockAttachedController : public SSWindowController
{
public:
    MockAttachedController(CallLog &log, QString name, QWidget *window, bool answersClose = false)
        : m_log(log)
        , m_name(std::move(name))
        , m_window(window)
        , m_answersClose(answersClose)
    {
        // Comes last, when m_window is already set, so that window() gives the right answer if it
        // is asked during attaching.
        attachToWindow(window);
    }
    QWidget *window() const override { return m_window; }
    void close() override
    {
        m_window->hide();
        m_log.add(m_name + QStringLiteral(".close"));
    }
    std::optional<bool> windowShouldClose(QObject *) override
    {
        // By default the controller gives no answer of its own and logs nothing. With answersClose
        // it logs the question and answers false.
        if (!m_answersClose)
            return std::nullopt;
        m_log.add(m_name + QStringLiteral(".windowShouldClose"));
        return false;
    }
    bool resetWindowPos() override
    {
        m_log.add(m_name + QStringLiteral(".resetWindowPos"));
        return true;
    }
    void mouseDown(QMouseEvent *) override { m_log.add(m_name + QStringLiteral(".mouseDown")); }
    void mouseUp(QMouseEvent *) override { m_log.add(m_name + QStringLiteral(".mouseUp")); }
    void mouseDragged(QMouseEvent *) override { m_log.add(m_name + QStringLiteral(".mouseDragged")); }
    bool handleEscape() override
    {
        m_log.add(m_name + QStringLiteral(".handleEscape"));
        return true;
    }

private:
    CallLog &m_log;
    QString m_name;
    // Borrowed from the test and not deleted here.
    QWidget *m_window;
    bool m_answersClose;
};
