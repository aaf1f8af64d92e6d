/*
 * Runs the photo window in two forms: in mode 0 the pool of mailing photos with a choice and a
 * size slider, otherwise a single image of a person. The base PoolWindowController supplies the
 * common window and import flow, and this class fills in its hooks. Imported files pass through
 * ImportRun on a worker, which comes back to the main thread for processPoolImage() or
 * processNsImage(). Changes to a person go to the contact store or only to m_parmControlBack,
 * depending on the mode and on whether the person has an identifier. Mode and person must be set
 * before loadWindow() runs.
 */
#include "person/PhotoWindowController.h"

#include "contacts/ContactServices.h"
#include "contacts/ContactStoreAccess.h"
#include "contactstore/StoreContact.h"
#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "foundation/MainThread.h"
#include "mailing/MailingFormats.h"
#include "mailing/MailingStore.h"
#include "mailing/PhotoPool.h"
#include "mailing/TableMailingObj.h"
#include "person/PersonCardStore.h"
#include "person/PhotoViewController.h"
#include "web/PdfPages.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

constexpr int bottomBarHeight = 31;
// One flag for the whole class, not one per window: the constructor hands it to the base and
// importRunning() reads it.
std::atomic<bool> s_importRunning{false};

QString localized(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Judges by the suffix alone, in any letter case, so "A.PDF" passes. Whether the content can be
// read shows only during the import.
bool isImageFile(const QString &path)
{
    const QByteArray ext = QFileInfo(path).suffix().toLower().toLatin1();
    return ext == "pdf" || QImageReader::supportedImageFormats().contains(ext) || ext == "jpg" || ext == "jpeg";
}

} // namespace

// The worker reads, decodes and renders, and writes the pool's files;
// numbers, settings, tiles, the database and the contact store are handled
// on the main thread while it waits.
struct PhotoWindowController::ImportRun : PoolWindowController::Import
{
    qint64 mode = 0;

    PhotoWindowController *photoWindow() const { return static_cast<PhotoWindowController *>(window.data()); }

    void work() override
    {
        for (const QString &path : paths)
            importFile(path);
        // The choice is stored once after the last file, not per file; a person's image has no
        // choice to store.
        if (mode == 0)
            runOnMainAndWait([this] {
                storeChoice();
            });
    }

    // Writing to the local by reference works because runOnMainAndWait() returns only after the
    // lambda has run.
    qint64 nextNumber()
    {
        qint64 number = 0;
        runOnMainAndWait([&] { number = PhotoPool::nextNumber(); });
        return number;
    }

    void importFile(const QString &path)
    {
        const QFileInfo info(path);
        const QString ext = info.suffix().toLower();
        if (ext == QLatin1String("pdf")) {
            const std::optional<int> count = PdfPages::pageCount(path);
            if (!count) {
                failures.append(QStringLiteral("%1: not a readable PDF").arg(info.fileName()));
                return;
            }
            // A person takes only the first page.
            const int pages = mode == 1 ? 1 : *count;
            for (int i = 0; i < pages; ++i) {
                const qint64 number = nextNumber();
                const QImage page = PdfPages::renderPage(path, i, PhotoPool::maxPixels);
                if (page.isNull()) {
                    failures.append(QStringLiteral("%1: page %2 could not be rendered").arg(info.fileName()).arg(i + 1));
                    continue;
                }
                // Pages are stored as PNG, under their real extension.
                const QString name = *count >= 2
                    ? QStringLiteral("%1_%2_%3.png").arg(info.completeBaseName()).arg(i + 1).arg(*count)
                    : info.completeBaseName() + QStringLiteral(".png");
                // A three-page report.pdf gives report_1_3.png to report_3_3.png in the pool, a
                // single page plain report.png.
                handle(number, name, QStringLiteral("png"), PhotoPool::pngData(page), page);
            }
            return;
        }
        const qint64 number = nextNumber();
        const PhotoPool::Decoded decoded = PhotoPool::readImage(path);
        if (!decoded.error.isEmpty()) {
            failures.append(QStringLiteral("%1: %2").arg(info.fileName(), decoded.error));
            return;
        }
        handle(number, info.fileName(), ext, decoded.data, decoded.image);
    }

    // Takes one decoded image to its destination: for a person the bytes go to the window and no
    // file is written; for the pool two files are written and then an entry is made.
    void handle(qint64 number, const QString &name, const QString &ext, const QByteArray &data, const QImage &image)
    {
        if (mode != 0) {
            runOnMainAndWait([&] {
                if (window)
                    photoWindow()->processNsImage(data);
            });
            return;
        }
        QString dataPath;
        QString thumbnailPath;
        runOnMainAndWait([&] {
            dataPath = PhotoPool::dataPathFor(number, ext);
            thumbnailPath = PhotoPool::thumbnailPathFor(number, ext);
        });
        std::optional<QString> failure = PhotoPool::writeFile(dataPath, data);
        if (!failure)
            failure = PhotoPool::writeFile(thumbnailPath, PhotoPool::thumbnailData(image, ext));
        // The thumbnail is tried only after the image was written, and a failure of either removes
        // the image file again, so no entry is made for half a photo.
        if (failure) {
            QFile::remove(dataPath);
            failures.append(QStringLiteral("%1: %2").arg(name, *failure));
            return;
        }
        runOnMainAndWait([&] {
            // The run's own choice takes the number even if the window was closed;
            // processPoolImage() does the same for the window's m_choice.
            PhotoPool::addEntry(number, name, data.size());
            choice.choose(number);
            if (window)
                photoWindow()->processPoolImage(number);
        });
    }
};

PhotoWindowController::PhotoWindowController(QObject *parent)
    : PoolWindowController(&ToolBox::photoWindow, &ToolBox::setPhotoWindow, s_importRunning, parent)
{
}

void PhotoWindowController::registerAsMailingPhotoWindow()
{
    // Mode 0 is set before the window is handed out, since loadWindow() picks its form by it.
    setPhotoWindowMaker([](QObject *parent) {
        auto *window = new PhotoWindowController(parent);
        window->setParmMode(0);
        return window;
    });
}

// Keeps one person window at a time: one still alive from an earlier call is closed and deleted
// first. Tool box, mode and person are set before showWindow(), because loadWindow() reads them.
PhotoWindowController *PhotoWindowController::openForPerson(ToolBox *toolBox, qint64 mode, const PersonObj &person,
                                                            ControlBack controlBack)
{
    static QPointer<PhotoWindowController> current;
    if (current) {
        current->close();
        current->deleteLater();
    }
    current = new PhotoWindowController(toolBox);
    current->setToolBox(toolBox);
    current->setParmMode(mode);
    current->setPersonObj(person);
    current->setParmControlBack(std::move(controlBack));
    current->showWindow();
    current->windowSizeAndPos();
    return current;
}

PhotoWindowController::~PhotoWindowController() = default;

bool PhotoWindowController::importRunning()
{
    return s_importRunning;
}

void PhotoWindowController::loadWindow()
{
    const bool pool = m_parmMode == 0;
    makeWindow(pool ? localized("compose-photos")
                    : localized(m_personObj.profilePhoto() != 0 ? "person-edit-image" : "add photo"),
               localized("add photo"));

    auto *content = new QWidget(m_window);
    m_window->setCentralWidget(content);
    makeScrollView(content);
    m_bottomBar = new QWidget(content);
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(6, 0, 6, 0);
    m_labelImageSize = new QLabel(sizeCaption(), m_bottomBar);
    m_sliderImageSize = new QSlider(Qt::Horizontal, m_bottomBar);
    m_sliderImageSize->setRange(10, 100);
    m_sliderImageSize->setFixedWidth(120);
    m_textImageSize = new QLabel(m_bottomBar);
    bar->addWidget(m_labelImageSize);
    bar->addWidget(m_sliderImageSize);
    bar->addWidget(m_textImageSize);
    bar->addStretch(1);
    if (m_toolBox && m_toolBox->language() == QLatin1String("ar"))
        m_bottomBar->setLayoutDirection(Qt::RightToLeft);
    content->installEventFilter(this);

    if (pool) {
        m_window->resize(440, 420);
        const qint64 size = m_tableMailingObj && m_tableMailingObj->sizePhoto() > 0 ? m_tableMailingObj->sizePhoto() : 100;
        m_sliderImageSize->setValue(int(size));
        m_textImageSize->setText(QStringLiteral("%1 %").arg(size));
        // Connected after setValue(), so that showing the stored size does not write it back to
        // the database.
        connect(m_sliderImageSize, &QSlider::valueChanged, this, &PhotoWindowController::sliderImageSizeChanged);
        loadChoice(PhotoPool::numbers(), [this](qint64 number, bool selected) { return addTile(number, selected); });
    } else {
        m_bottomBar->hide();
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_window->setFixedSize(333, 392);
        // The image comes from the person object if it carries one; otherwise the store is asked,
        // provided the person is marked as having a photo and has an identifier.
        QByteArray data = m_personObj.nsImageData();
        if (data.isEmpty() && m_personObj.profilePhoto() == 1 && m_toolBox && !m_personObj.personId().isEmpty()) {
            // The stored image of the contact.
            const std::optional<StoreContact> contact = m_toolBox->contactServices().storeAccess().allocContactWithIdentifier(
                m_personObj.personId(), ContactKey::ImageData | ContactKey::ThumbnailImageData,
                m_personObj.contactType() != 0);
            if (contact)
                data = contact->imageData().isEmpty() ? contact->thumbnailImageData() : contact->imageData();
        }
        if (data.isEmpty())
            m_personObj.setProfilePhoto(0);
        else
            showPersonImage(data);
    }
    arrangePhotos();
    determinePositions();
    // m_observing is switched on only when control is back in the event loop, after the current
    // call chain has finished setting up the window.
    QTimer::singleShot(0, this, [this] { m_observing = true; });
}

// Makes a tile but does not enter it in m_items; that is up to the caller. A pool tile loads its
// thumbnail here, a person's tile waits until setParmImage() has given it the image.
PhotoViewController *PhotoWindowController::addTile(qint64 number, bool selected)
{
    auto *tile = new PhotoViewController(m_parmMode, number, selected, m_viewMain);
    if (m_parmMode == 0)
        tile->displayImage();
    return tile;
}

// Replaces whatever is shown by one tile with number 0. The old tiles are deleted later, since one
// of them may still be handling an event. The caller has to run determinePositions() afterwards.
void PhotoWindowController::showPersonImage(const QByteArray &data)
{
    for (PoolItemView *old : m_items)
        old->deleteLater();
    m_items.clear();
    PhotoViewController *tile = addTile(0, false);
    addItem(tile);
    tile->setEditable(false);
    tile->setParmImage(QImage::fromData(data));
    tile->displayImage();
    m_firstPhotoViewController = tile;
}

PhotoViewController *PhotoWindowController::tile(qint64 number) const
{
    return static_cast<PhotoViewController *>(item(number));
}

PoolWindowController::Place PhotoWindowController::place() const
{
    if (m_parmMode == 0)
        return {ToolBox::placeKey(QStringLiteral("photo-window-point")),
                ToolBox::placeKey(QStringLiteral("photo-window-size")), QPointF(480, 85)};
    return {ToolBox::placeKey(QStringLiteral("image-window-point")), QString(), QPointF(60, 205)};
}

void PhotoWindowController::windowPlaced()
{
    arrangePhotos();
    determinePositions();
}

bool PhotoWindowController::acceptsDroppedFile(const QString &path) const
{
    return isImageFile(path);
}

PoolWindowController::Column PhotoWindowController::column() const
{
    return {MailingStore::Column::Photos, localized("compose-photos"), &TableMailingObj::photos,
            &TableMailingObj::setPhotos};
}

PoolWindowController::FileRequest PhotoWindowController::fileRequest() const
{
    const bool pool = m_parmMode == 0;
    return {QStringLiteral("lastFilePath-mode-%1").arg(m_parmMode), localized(pool ? "compose-photos" : "add photo"),
            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff *.webp *.pdf)"), pool};
}

std::shared_ptr<PoolWindowController::Import> PhotoWindowController::makeImport() const
{
    auto run = std::make_shared<ImportRun>();
    // The mode is copied into the run so that the worker does not have to ask the window, which
    // may close meanwhile.
    run->mode = m_parmMode;
    return run;
}

// Runs once the files and the entry exist. The number joins m_choice before determinePositions(),
// which places only tiles whose numbers are in the choice lists.
void PhotoWindowController::processPoolImage(qint64 number)
{
    PhotoViewController *tile = addTile(number, true);
    addItem(tile);
    tile->setEditable(false);
    m_choice.choose(number);
    determinePositions();
}

// Takes a person's new image in one of three ways: mode 2 hands it to the callback alone, a person
// without identifier is also marked as having a photo, and one with an identifier is saved in the
// contact store first. In that last case the callback gets the bytes only after the save has
// worked.
void PhotoWindowController::processNsImage(const QByteArray &data)
{
    if (m_parmMode == 2) {
        if (m_parmControlBack)
            m_parmControlBack(std::nullopt, data);
        showPersonImage(data);
    } else if (m_personObj.personId().isEmpty()) {
        // A person not yet in the store: the card keeps the image.
        m_personObj.setProfilePhoto(1);
        if (m_parmControlBack)
            m_parmControlBack(std::nullopt, data);
        showPersonImage(data);
    } else if (m_toolBox) {
        // Works on a copy, so m_personObj keeps the former state for the save below and stays
        // unchanged if that fails.
        PersonObj person = m_personObj;
        person.setNsImageData(data);
        person.setProfilePhoto(1);
        PersonCardStore store(m_toolBox->contactServices(), m_toolBox->allContactKeys());
        const PersonCardStore::Result result = store.saveInAddressBook(person, m_personObj, true);
        if (result.outcome == PersonCardStore::Outcome::Failed) {
            alert(localized("Add image failed, error: %@").arg(result.error));
            return;
        }
        if (result.outcome == PersonCardStore::Outcome::ContactGone)
            return;
        person.setPhoto(QImage::fromData(data));
        m_personObj = person;
        if (m_parmControlBack)
            m_parmControlBack(std::nullopt, data);
        showPersonImage(data);
    }
    determinePositions();
}

void PhotoWindowController::setItemsEditable(bool editable)
{
    // The one tile of a person is never edited in place.
    if (m_parmMode == 0)
        PoolWindowController::setItemsEditable(editable);
}

void PhotoWindowController::alert(const QString &message)
{
    PoolWindowController::alert(localized("Error"), message);
}

PoolWindowController::RemovalQuestion PhotoWindowController::removalQuestion(PoolItemView *item) const
{
    if (m_parmMode == 0)
        return {localized("mailing-delete-photo"), PhotoPool::fileName(item->parmNumber()), true};
    return {localized("mailing-delete-photo"), QString(), false};
}

void PhotoWindowController::deletePoolEntry(qint64 number)
{
    PhotoPool::deleteEntry(number);
}

// Removes a tile and what stands behind it. The pool leaves that to the base; in mode 1 a person
// with an identifier loses the image in the store first, and otherwise the callback gets empty
// data.
void PhotoWindowController::deleteItem(PoolItemView *item)
{
    if (m_parmMode == 0) {
        PoolWindowController::deleteItem(item);
        return;
    }
    bool removed = true;
    if (m_parmMode == 1 && !m_personObj.personId().isEmpty() && m_toolBox) {
        PersonObj person = m_personObj;
        person.setNsImageData(QByteArray());
        person.setProfilePhoto(0);
        PersonCardStore store(m_toolBox->contactServices(), m_toolBox->allContactKeys());
        const PersonCardStore::Result result = store.saveInAddressBook(person, m_personObj, true);
        // Unchanged counts as success, so the tile goes just as after a save.
        removed = result.outcome == PersonCardStore::Outcome::Saved || result.outcome == PersonCardStore::Outcome::Unchanged;
        if (result.outcome == PersonCardStore::Outcome::Failed)
            alert(localized("Delete image failed, error: %@").arg(result.error));
        if (removed) {
            person.setPhoto(QImage());
            m_personObj = person;
            // After a successful store call the callback gets an empty StoreContact; the branch
            // below passes nullopt, as it does not touch the store.
            StoreContact withoutImage;
            if (m_parmControlBack)
                m_parmControlBack(withoutImage, QByteArray());
        }
    } else {
        if (m_parmMode == 1)
            m_personObj.setProfilePhoto(0);
        if (m_parmControlBack)
            m_parmControlBack(std::nullopt, QByteArray());
    }
    m_firstPhotoViewController = nullptr;
    // If the store did not take the change, the tile stays on screen.
    if (removed) {
        m_items.removeOne(item);
        item->hide();
        item->deleteLater();
    }
    determinePositions();
}

void PhotoWindowController::sliderImageSizeChanged(int value)
{
    if (!m_tableMailingObj)
        return;
    m_textImageSize->setText(QStringLiteral("%1 %").arg(value));
    // The object takes the new size only if the column was written, which keeps it in step with
    // the database.
    if (m_toolBox && MailingStore(*m_toolBox).updateColumn(m_tableMailingObj->runNr(), MailingStore::Column::PhotoSize, value))
        m_tableMailingObj->setSizePhoto(value);
    if (m_determineText)
        m_determineText();
}

// In the pool the bottom bar takes 31 from the height: content of 440 by 420 gives a list 389 high
// and the bar at y = 389.
void PhotoWindowController::arrangePhotos()
{
    if (!m_scrollView)
        return;
    const QSize size = m_scrollView->parentWidget()->size();
    if (m_parmMode == 0) {
        m_scrollView->setGeometry(0, 0, size.width(), size.height() - bottomBarHeight);
        m_bottomBar->setGeometry(0, size.height() - bottomBarHeight, size.width(), bottomBarHeight);
    } else {
        m_scrollView->setGeometry(0, 0, size.width(), size.height());
    }
}

// Lays the pool's tiles out in a grid with a pitch of 106 by 90: the chosen ones first, in the
// order of the choice, then the others from a new row on.
void PhotoWindowController::determinePositions()
{
    if (!m_viewMain)
        return;
    if (m_parmMode != 0) {
        for (PoolItemView *t : m_items)
            t->setGeometry(6, 6, 320, 320);
        m_viewMain->resize(326, 330);
        return;
    }
    // Width 440 gives (440 - 14) / 106 = 4 columns. Below 120 the result is 0, and step() then
    // puts each tile on a row of its own.
    const qint64 columns = m_scrollView ? qMax<qint64>(0, (m_scrollView->parentWidget()->width() - 14) / 106) : 0;
    m_maxColsPerLine = columns;
    qint64 c = 0;
    qint64 r = 1;
    auto step = [&] {
        if (c < columns)
            ++c;
        else {
            c = 1;
            ++r;
        }
    };
    for (qint64 number : m_choice.selected()) {
        // The place is used up even if no tile exists for the number, which leaves a gap.
        step();
        if (PoolItemView *t = item(number)) {
            // Column 1 of row 1 lies at (6, 6), column 2 at (112, 6), and row 2 at y = 96.
            t->setGeometry(int(106 * c - 100), int(90 * r - 84), 100, 80);
            t->setMoveHidden(m_choice.selected().size() == 1);
        }
    }
    if (!m_choice.notSelected().isEmpty()) {
        // A fresh row is needed only after chosen tiles. The others sit 20 lower in their rows:
        // with five chosen in four columns r becomes 3 and they begin at y = 206, 30 below the
        // chosen ones instead of the usual 10.
        if (!m_choice.selected().isEmpty())
            ++r;
        c = 0;
        for (qint64 number : m_choice.notSelected()) {
            step();
            if (PoolItemView *t = item(number))
                t->setGeometry(int(106 * c - 100), int(90 * r - 64), 100, 80);
        }
        // The height ends at the lower edge of the last row: for r = 3 it is 286 = 206 + 80.
        m_viewMain->resize(int(106 * qMax<qint64>(columns, 1)), int(90 * r + 16));
    } else {
        m_viewMain->resize(int(106 * qMax<qint64>(columns, 1)), int(90 * r - 4));
    }
}

bool PhotoWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only watched, not consumed; the base still gets the event.
    if (m_scrollView && watched == m_scrollView->parentWidget() && event->type() == QEvent::Resize) {
        arrangePhotos();
        determinePositions();
    }
    return PoolWindowController::eventFilter(watched, event);
}
