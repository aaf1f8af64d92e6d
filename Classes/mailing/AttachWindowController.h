#pragma once

#include "mailing/PoolWindowController.h"

#include <QList>

class AttachViewController;
class QLabel;
class QScrollArea;

// The attachments window: which files of the shared attachment pool a
// mailing sends, and in which order. Files enter the pool through the Add
// button or by being dropped on the window; each import copies them on a
// worker thread, one import at a time. Every change is stored when it is
// made: the mailing's attach column, the pool in the settings and the copies
// in the data folder.
//
// The opener (the message tab) calls setToolBox, setTableMailingObj, the
// two hooks, showWindow and windowSizeAndPos; it closes the window with
// close() and deletes the controller with deleteLater (windowClosed says
// when the user closed it). A running import outlives the window: it
// completes, stores the mailing's choice and calls the hooks.
class AttachWindowController : public PoolWindowController
{
    Q_OBJECT
public:
    static inline const QString pointKey = QStringLiteral("attach-window-point");
    static inline const QString sizeKey = QStringLiteral("attach-window-size");

    explicit AttachWindowController(QObject *parent = nullptr);
    ~AttachWindowController() override;

    // After every store of the mailing's choice (the mailing window recounts).
    void setDetermineTextAttach(std::function<void()> hook) { m_determineText = std::move(hook); }

    void openDialog() override;
    // Imports the files in order.
    bool importFiles(const QStringList &paths) override;
    static bool importRunning();

    const PoolChoice &choice() const { return m_choice; }
    QList<AttachViewController *> rows() const { return m_rows; }
    AttachViewController *row(qint64 number) const;

    // Row requests.
    void selectionChangedForAttach(AttachViewController *row);
    void moveAttach(AttachViewController *row, bool up);
    void buttonRemovePressed(AttachViewController *row);
    void deleteAttach(AttachViewController *row);

protected:
    void loadWindow() override;
    Place place() const override;
    void windowPlaced() override;
    void setItemsEditable(bool editable) override;

private:
    struct ImportRun;
    friend struct ImportRun;

    AttachViewController *addRow(qint64 number, bool selected);
    void updateMlAttach();
    void determinePositionsAttach();
    // One imported file, on the main thread.
    void processAttachment(qint64 number, bool isNew);

    QList<AttachViewController *> m_rows;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_viewMain = nullptr;
    QLabel *m_labelImageSize = nullptr;
};
