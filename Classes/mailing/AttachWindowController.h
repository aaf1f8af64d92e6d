#pragma once

#include "mailing/PoolWindowController.h"

class AttachViewController;
class QLabel;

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

    static bool importRunning();

    AttachViewController *row(qint64 number) const;

protected:
    void loadWindow() override;
    Place place() const override;
    void windowPlaced() override;
    Column column() const override;
    FileRequest fileRequest() const override;
    RemovalQuestion removalQuestion(PoolItemView *item) const override;
    void deletePoolEntry(qint64 number) override;
    void determinePositions() override;
    std::shared_ptr<Import> makeImport() const override;

private:
    struct ImportRun;
    friend struct ImportRun;

    PoolItemView *addRow(qint64 number, bool selected);
    // One imported file, on the main thread.
    void processAttachment(qint64 number);

    QLabel *m_labelImageSize = nullptr;
};
