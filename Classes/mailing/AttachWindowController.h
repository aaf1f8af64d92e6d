#pragma once

#include "mailing/PoolChoice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AttachViewController;
class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;
class TableMailingObj;
class ToolBox;

// The attachments window: which files of the shared attachment pool a
// mailing sends, and in which order. Files enter the pool through the Add
// button or by being dropped on the window; each import copies them on a
// worker thread, one import at a time. Every change is stored when it is
// made: the mailing's attach column, the pool in the settings and the copies
// in the data folder.
//
// The opener (the message tab) calls setToolBox, setTableMailingObj, the
// two hooks, showWindow and windowSizeAndPos; it closes the window with
// close() and deletes the controller with deleteLater. A running import
// outlives the window: it completes, stores the mailing's choice and calls
// the hooks.
class AttachWindowController : public QObject
{
    Q_OBJECT
public:
    static inline const QString pointKey = QStringLiteral("attach-window-point");
    static inline const QString sizeKey = QStringLiteral("attach-window-size");

    explicit AttachWindowController(QObject *parent = nullptr);
    ~AttachWindowController() override;

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // The opener's record; it must outlive this controller.
    void setTableMailingObj(TableMailingObj *mailing) { m_tableMailingObj = mailing; }
    // After every store of the mailing's choice (the mailing window recounts).
    void setDetermineTextAttach(std::function<void()> hook) { m_determineTextAttach = std::move(hook); }
    // False when an import starts, true when it ends.
    void setEnableMailingButtons(std::function<void(bool enable)> hook) { m_enableMailingButtons = std::move(hook); }

    QMainWindow *window();
    void showWindow();
    void windowSizeAndPos();
    void resetWindowPos();
    void close();

    // The open panel, then the import.
    void openDialog();
    // Imports the files in order; refused (with a message) while an import
    // runs. Returns whether the import started.
    bool importFiles(const QStringList &paths);
    static bool importRunning();

    const PoolChoice &choice() const { return m_choice; }
    QList<AttachViewController *> rows() const { return m_rows; }
    AttachViewController *row(qint64 number) const;
    QPushButton *buttonAdd() const { return m_buttonAdd; }

    // Row requests.
    void selectionChangedForAttach(AttachViewController *row);
    void moveAttach(AttachViewController *row, bool up);
    void buttonRemovePressed(AttachViewController *row);
    void deleteAttach(AttachViewController *row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ImportRun;
    friend struct ImportRun;

    void loadWindow();
    AttachViewController *addRow(qint64 number, bool selected);
    void updateMlAttach();
    void determinePositionsAttach();
    void setRowsEditable(bool editable);
    // One imported file, on the main thread.
    void processAttachment(qint64 number, const QString &fileName, bool isNew);
    void progressStopAttach(const QStringList &failures);
    void saveWindowPosition();
    void saveWindowSize();

    ToolBox *m_toolBox = nullptr;
    TableMailingObj *m_tableMailingObj = nullptr;
    std::function<void()> m_determineTextAttach;
    std::function<void(bool)> m_enableMailingButtons;
    PoolChoice m_choice;
    QList<AttachViewController *> m_rows;
    bool m_observing = false;

    QPointer<QMainWindow> m_window;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_viewMain = nullptr;
    QLabel *m_labelImageSize = nullptr;
    QPushButton *m_buttonAdd = nullptr;
};
