#pragma once

#include "contacts/PersonObj.h"
#include "mailing/PoolWindowController.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

class PhotoViewController;
class QLabel;
class QScrollArea;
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
    ~PhotoWindowController() override;

    void setParmMode(qint64 mode) { m_parmMode = mode; }
    qint64 parmMode() const { return m_parmMode; }
    // Mode 0, after every store of the mailing's photos or their size.
    void setDetermineTextPhotos(std::function<void()> hook) { m_determineText = std::move(hook); }
    // Modes 1 and 2.
    void setPersonObj(const PersonObj &person) { m_personObj = person; }
    const PersonObj &personObj() const { return m_personObj; }
    void setParmControlBack(ControlBack controlBack) { m_parmControlBack = std::move(controlBack); }

    void openDialog() override;
    bool importFiles(const QStringList &paths) override;
    static bool importRunning();

    const PoolChoice &choice() const { return m_choice; }
    PhotoViewController *tile(qint64 number) const;
    // Modes 1 and 2: the shown tile, or none.
    PhotoViewController *firstPhotoViewController() const { return m_firstPhotoViewController; }
    QSlider *sliderImageSize() const { return m_sliderImageSize; }
    QLabel *textImageSize() const { return m_textImageSize; }

    // Tile requests.
    void selectionChangedForPhoto(PhotoViewController *tile);
    void movePhoto(PhotoViewController *tile, bool left);
    void buttonRemovePressed(PhotoViewController *tile);
    void deletePhoto(PhotoViewController *tile);
    void sliderImageSizeChanged(int value);

protected:
    void loadWindow() override;
    Place place() const override;
    void windowPlaced() override;
    bool acceptsDroppedFile(const QString &path) const override;
    void setItemsEditable(bool editable) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ImportRun;
    friend struct ImportRun;

    PhotoViewController *addTile(qint64 number, bool selected);
    void showPersonImage(const QByteArray &data);
    void updateMlPhotos();
    void determinePositions();
    void arrangePhotos();
    void processPoolImage(qint64 number);
    void processNsImage(const QByteArray &data);
    void alert(const QString &message);

    qint64 m_parmMode = 0;
    PersonObj m_personObj;
    ControlBack m_parmControlBack;
    QList<PhotoViewController *> m_tiles;
    PhotoViewController *m_firstPhotoViewController = nullptr;
    qint64 m_maxColsPerLine = 0;

    QScrollArea *m_scrollView = nullptr;
    QWidget *m_viewMain = nullptr;
    QWidget *m_bottomBar = nullptr;
    QLabel *m_labelImageSize = nullptr;
    QSlider *m_sliderImageSize = nullptr;
    QLabel *m_textImageSize = nullptr;
};
