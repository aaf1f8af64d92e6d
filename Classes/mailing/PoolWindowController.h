#pragma once

#include "mailing/MailingStore.h"
#include "mailing/PoolChoice.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class PoolItemView;
class QMainWindow;
class QPushButton;
class QScrollArea;
class QWidget;
class TableMailingObj;
class ToolBox;

// What the attachment and photo windows share: a window with the Add
// button in its toolbar that takes dropped files like chosen ones, keeps its
// place while the user moves it, runs one import at a time with the Add
// button and the entries locked meanwhile, and says when it has closed, so
// the opener can let the controller go. Its entries are chosen, ordered and
// removed alike; the mailing's choice is stored at each change.
//
// The photo window is made above the mailing folder, since it also saves a
// contact's image through the person card; the mailing opens it through the
// maker that folder registers.
class PoolWindowController : public QObject
{
    Q_OBJECT
public:
    using Maker = std::function<PoolWindowController *(QObject *parent)>;
    static void setPhotoWindowMaker(Maker maker);
    // The photo window of a mailing's photos; none before a maker is set.
    static PoolWindowController *makePhotoWindow(QObject *parent);

    ~PoolWindowController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // The opener's record; it must outlive this controller.
    void setTableMailingObj(TableMailingObj *mailing) { m_tableMailingObj = mailing; }
    // False when an import starts, true when it ends.
    void setEnableMailingButtons(std::function<void(bool enable)> hook) { m_enableMailingButtons = std::move(hook); }
    // After every store of the mailing's choice (the mailing window recounts).
    void setDetermineText(std::function<void()> hook) { m_determineText = std::move(hook); }

    QMainWindow *window();
    void showWindow();
    void windowSizeAndPos();
    void resetWindowPos();
    void close();
    QPushButton *buttonAdd() const { return m_buttonAdd; }

    // The open panel, then the import.
    void openDialog();
    // Imports the files in order. Refused (with a message) while an import
    // of this kind runs; returns whether the import started.
    bool importFiles(const QStringList &paths);
    // Whether an import into any pool runs: sending waits for it.
    static bool anyImportRunning();

    const PoolChoice &choice() const { return m_choice; }
    QList<PoolItemView *> items() const { return m_items; }
    PoolItemView *item(qint64 number) const;

    // Entry requests.
    void selectionChangedForItem(PoolItemView *item);
    void moveItem(PoolItemView *item, bool forward);
    // Asks first, unless the user said always.
    void buttonRemovePressed(PoolItemView *item);
    virtual void deleteItem(PoolItemView *item);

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
    // The mailing's column that holds the choice of this pool, and the
    // record's field that mirrors it.
    struct Column
    {
        MailingStore::Column column;
        // The window's title, named when the choice could not be stored.
        QString what;
        QString (TableMailingObj::*get)() const;
        void (TableMailingObj::*set)(const QString &);
    };
    // The open panel: where the last chosen file is kept, the panel's title,
    // its filter and whether several files may be chosen.
    struct FileRequest
    {
        QString lastPathKey;
        QString title;
        QString filter;
        bool several = true;
    };
    struct RemovalQuestion
    {
        QString messageText;
        QString informativeText;
        bool offerAlways = true;
    };

    // importRunning is this kind's flag: one import of a kind at a time.
    PoolWindowController(WindowGetter registered, WindowSetter registerWindow, std::atomic<bool> &importRunning,
                         QObject *parent);

    virtual void loadWindow() = 0;
    virtual Place place() const = 0;
    // After the window took its stored or first place.
    virtual void windowPlaced() {}
    virtual bool acceptsDroppedFile(const QString &) const { return true; }
    virtual void setItemsEditable(bool editable);
    virtual Column column() const = 0;
    virtual FileRequest fileRequest() const = 0;
    virtual RemovalQuestion removalQuestion(PoolItemView *item) const = 0;
    virtual void deletePoolEntry(qint64 number) = 0;
    // Lays the entries out in the mailing's order, the others after them.
    virtual void determinePositions() = 0;

    // Makes the window with its toolbar and Add button, as a drop target.
    void makeWindow(const QString &title, const QString &addToolTip);
    // Makes the scroll view and the view of the entries in it.
    QScrollArea *makeScrollView(QWidget *content);
    // The caption of the size the entries add to an e-mail.
    static QString sizeCaption();
    // Loads the mailing's choice among the pool's numbers and makes the
    // entries, the chosen ones first.
    void loadChoice(const QList<qint64> &poolNumbers, const std::function<PoolItemView *(qint64, bool)> &makeItem);
    // Takes in an entry made for the view of the entries.
    void addItem(PoolItemView *item);
    // Stores the mailing's choice, then the opener recounts.
    void storeMailingChoice();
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
        void storeChoice();

        QStringList paths;
        QPointer<PoolWindowController> window;
        Column column{};
        ToolBox *toolBox = nullptr;
        qint64 runNr = -1;
        PoolChoice choice;
        std::function<void()> determineText;
        std::function<void(bool)> enableButtons;
        QStringList failures;
        std::atomic<bool> *running = nullptr;
    };
    // The import of these files, with its kind's settings.
    virtual std::shared_ptr<Import> makeImport() const = 0;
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
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_viewMain = nullptr;
    QList<PoolItemView *> m_items;

private:
    // Starts the import on a worker unless one runs (the user is told) or
    // there is nothing to import.
    bool startImport(const std::shared_ptr<Import> &import);
    void unregisterWindow();
    void storePlace(bool withSize);

    WindowGetter m_registered;
    WindowSetter m_registerWindow;
    std::atomic<bool> &m_importRunning;
};
