/*
 * Accepts or refuses dragged files by their extension and passes the dropped paths to the drag
 * delegate. Entering, moving and dropping all run the same isInputOk check, which turns the drag's
 * data into local paths and applies the two rules.
 */
#include "controls/SSWindowDragDrop.h"

#include "core/DragDropDelegate.h"
#include "controls/SSWindowController.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

SSWindowDragDrop::SSWindowDragDrop(QWidget *parent)
    : SSWindow(parent)
{
    setAcceptDrops(true);
}

QStringList SSWindowDragDrop::filePaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    // URLs that are not local files are left out, so a drag holding only a web link gives an empty
    // list.
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool SSWindowDragDrop::isReadableImageExtension(const QString &extension)
{
    // Qt lists its formats in lower case, so "PNG" is looked up as "png".
    const QByteArray lower = extension.toLower().toUtf8();
    return !lower.isEmpty() && QImageReader::supportedImageFormats().contains(lower);
}

bool SSWindowDragDrop::isInputOk(const QStringList &paths, bool onlyImages, bool onlyCsv)
{
    // One unfit file refuses the whole drag: under onlyCsv, "a.csv" with "b.txt" fails at the
    // second path.
    for (const QString &path : paths) {
        const QString extension = QFileInfo(path).suffix().toLower();
        if (onlyImages && !isReadableImageExtension(extension))
            return false;
        if (onlyCsv && extension != QLatin1String("csv"))
            return false;
    }
    return true;
}

bool SSWindowDragDrop::isInputOk(const QMimeData *data) const
{
    return isInputOk(filePaths(data), m_dragOnlyImages, m_dragOnlyCsv);
}

void SSWindowDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    if (isInputOk(event->mimeData())) {
        // The source may propose a move; answering with a copy tells it to keep its files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SSWindowDragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    if (isInputOk(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SSWindowDragDrop::dropEvent(QDropEvent *event)
{
    if (!isInputOk(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (m_dragDelegate)
        m_dragDelegate->dragAndDropInput(filePaths(event->mimeData()));
}

