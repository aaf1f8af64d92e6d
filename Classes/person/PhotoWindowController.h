#pragma once

#include "contacts/PersonObj.h"
#include "mailing/PoolWindowController.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

class PhotoViewController;
class QLabel;
class QSlider;
class StoreContact;

// The photo window, in one of three modes:
// 0: the photos a stored mailing sends, chosen from the shared photo pool,
//    in their order, with the size percentage of the mailing's photos;
// 1: the image of the contact in the system contact card, saved to the
//    contact store at once;
// 2: the image of the person in the program's own card, handed back to the
//    card, which saves it with the card.
// Images enter by the Add button or a drop; each import decodes and renders
// on a worker thread (PDF pages through the PDF renderer, stored as PNG), one
// import at a time; every step that touches the pool, tiles, database or
// contact store runs on the main thread.
//
// The opener calls setToolBox, setParmMode, for mode 0 setTableMailingObj and
// the two hooks, for modes 1 and 2 setPersonObj and setParmControlBack, then
// showWindow and windowSizeAndPos; it closes the window with close() and
// deletes the controller with deleteLater (windowClosed says when the user
// closed it).
class PhotoWindowController : public PoolWindowController
{
    Q_OBJECT
public:
    // The card's answer: the contact the image was saved to (mode 1), else
    // none, and the image data (empty after a removal).
    using ControlBack = std::function<void(const std::optional<StoreContact> &contact, const QByteArray &imageData)>;

    explicit PhotoWindowController(QObject *parent = nullptr);

    // Opens the window for a card (mode 1 for the contact sheet, 2 for the
    // own card) in place of any photo window opened this way before; the
    // controller lives until the next opening. The answer goes to
    // controlBack, which should hold the card through a QPointer.
    static PhotoWindowController *openForPerson(ToolBox *toolBox, qint64 mode, const PersonObj &person,
                                                ControlBack controlBack);
    // Lets the mailing open this window for its photos. Call once at start.
    static void registerAsMailingPhotoWindow();
    ~PhotoWindowController() override;

    void setParmMode(qint64 mode) { m_parmMode = mode; }
    qint64 parmMode() const { return m_parmMode; }
    // Modes 1 and 2.
    void setPersonObj(const PersonObj &person) { m_personObj = person; }
    const PersonObj &personObj() const { return m_personObj; }
    void setParmControlBack(ControlBack controlBack) { m_parmControlBack = std::move(controlBack); }

    static bool importRunning();

    PhotoViewController *tile(qint64 number) const;
    // Modes 1 and 2: the shown tile, or none.
    PhotoViewController *firstPhotoViewController() const { return m_firstPhotoViewController; }
    QSlider *sliderImageSize() const { return m_sliderImageSize; }
    QLabel *textImageSize() const { return m_textImageSize; }

    // Mode 0 removes the entry from the pool; modes 1 and 2 remove the
    // person's image.
    void deleteItem(PoolItemView *item) override;
    void sliderImageSizeChanged(int value);

protected:
    void loadWindow() override;
    Place place() const override;
    void windowPlaced() override;
    bool acceptsDroppedFile(const QString &path) const override;
    void setItemsEditable(bool editable) override;
    Column column() const override;
    FileRequest fileRequest() const override;
    RemovalQuestion removalQuestion(PoolItemView *item) const override;
    void deletePoolEntry(qint64 number) override;
    void determinePositions() override;
    std::shared_ptr<Import> makeImport() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ImportRun;
    friend struct ImportRun;

    PhotoViewController *addTile(qint64 number, bool selected);
    void showPersonImage(const QByteArray &data);
    void arrangePhotos();
    void processPoolImage(qint64 number);
    void processNsImage(const QByteArray &data);
    void alert(const QString &message);

    qint64 m_parmMode = 0;
    PersonObj m_personObj;
    ControlBack m_parmControlBack;
    PhotoViewController *m_firstPhotoViewController = nullptr;
    qint64 m_maxColsPerLine = 0;

    QWidget *m_bottomBar = nullptr;
    QLabel *m_labelImageSize = nullptr;
    QSlider *m_sliderImageSize = nullptr;
    QLabel *m_textImageSize = nullptr;
};
