#pragma once

#include "mailing/MailingStore.h"
#include "mailing/PoolChoice.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QMainWindow;
class QPushButton;
class QWidget;
class TableMailingObj;
class ToolBox;

// What the attachment and photo windows share: a window with the Add
// button in its toolbar that takes dropped files like chosen ones, keeps its
// place while the user moves it, runs one import at a time with the Add
// button and the entries locked meanwhile, and says when it has closed, so
// the opener can let the controller go.
class PoolWindowController : public QObject
{
    Q_OBJECT
public:
    ~PoolWindowController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // The opener's record; it must outlive this controller.
    void setTableMailingObj(TableMailingObj *mailing) { m_tableMailingObj = mailing; }
    // False when an import starts, true when it ends.
    void setEnableMailingButtons(std::function<void(bool enable)> hook) { m_enableMailingButtons = std::move(hook); }

    QMainWindow *window();
    void showWindow();
    void windowSizeAndPos();
    void resetWindowPos();
    void close();
    QPushButton *buttonAdd() const { return m_buttonAdd; }

    // The open panel, then the import.
    virtual void openDialog() = 0;
    // Refused (with a message) while an import runs; returns whether the
    // import started.
    virtual bool importFiles(const QStringList &paths) = 0;

Q_SIGNALS:
    // The window has closed; the controller is no longer needed.
    void windowClosed();

protected:
    // Where the window's place is kept (an empty size key keeps no size) and
    // where it opens the first time, from the main window's list.
    struct Place
    {
        QString pointKey;
        QString sizeKey;
        QPointF defaultOffset;
    };
    // The shared services object's register of this kind of window.
    using WindowGetter = QWidget *(ToolBox::*)() const;
    using WindowSetter = void (ToolBox::*)(QWidget *);

    PoolWindowController(WindowGetter registered, WindowSetter registerWindow, QObject *parent);

    virtual void loadWindow() = 0;
    virtual Place place() const = 0;
    // After the window took its stored or first place.
    virtual void windowPlaced() {}
    virtual bool acceptsDroppedFile(const QString &) const { return true; }
    virtual void setItemsEditable(bool editable) = 0;

    // Makes the window with its toolbar and Add button, as a drop target.
    void makeWindow(const QString &title, const QString &addToolTip);
    // Stores the mailing's choice; a failure is told to the user. No choice
    // is stored as the empty text, never NULL.
    static bool storeChoice(ToolBox *toolBox, qint64 runNr, MailingStore::Column column, const QString &value,
                            const QString &what, QWidget *window);
    void alert(const QString &title, const QString &message);
    void alertImportRunning();

    // One import: the worker's steps that touch pools, windows or the
    // database run on the main thread. It owns the mailing's choice while it
    // runs, so closing the window loses nothing.
    struct Import : std::enable_shared_from_this<Import>
    {
        virtual ~Import() = default;
        // On the worker.
        virtual void work() = 0;
        void run();
        // On the main thread, when the worker is done.
        void end();
        // On the main thread: stores the import's choice into the mailing's
        // column and the open window's record, then the opener recounts.
        void storeChoice(MailingStore::Column column, const QString &what,
                         void (TableMailingObj::*setList)(const QString &));

        QStringList paths;
        QPointer<PoolWindowController> window;
        ToolBox *toolBox = nullptr;
        qint64 runNr = -1;
        PoolChoice choice;
        std::function<void()> determineText;
        std::function<void(bool)> enableButtons;
        QStringList failures;
        std::atomic<bool> *running = nullptr;
    };
    // Starts the import on a worker unless one runs (the user is told) or
    // there is nothing to import.
    bool startImport(std::atomic<bool> &running, const std::shared_ptr<Import> &import);
    // The import ended: the entries and Add work again, failures are told.
    virtual void importEnded(const QStringList &failures);

    bool eventFilter(QObject *watched, QEvent *event) override;

    ToolBox *m_toolBox = nullptr;
    TableMailingObj *m_tableMailingObj = nullptr;
    std::function<void()> m_determineText;
    std::function<void(bool)> m_enableMailingButtons;
    PoolChoice m_choice;
    bool m_observing = false;
    QPointer<QMainWindow> m_window;
    QPushButton *m_buttonAdd = nullptr;

private:
    void unregisterWindow();
    void storePlace(bool withSize);

    WindowGetter m_registered;
    WindowSetter m_registerWindow;
};
