#pragma once

#include "controls/SSWindow.h"

#include <QStringList>

class DragDropDelegate;
class QMimeData;

// The window class of the attachment and photo windows: it accepts files
// dropped on it and hands their paths to its drag delegate. Escape goes to
// its window controller's handleEscape() when the controller takes it.
class SSWindowDragDrop : public SSWindow
{
    Q_OBJECT
public:
    explicit SSWindowDragDrop(QWidget *parent = nullptr);

    // Not owned; none by default, and then a drop reaches nobody.
    DragDropDelegate *dragDelegate() const { return m_dragDelegate; }
    void setDragDelegate(DragDropDelegate *delegate) { m_dragDelegate = delegate; }
    // Only images the program can read (the photo window).
    bool dragOnlyImages() const { return m_dragOnlyImages; }
    void setDragOnlyImages(bool only) { m_dragOnlyImages = only; }
    // Only CSV files.
    bool dragOnlyCsv() const { return m_dragOnlyCsv; }
    void setDragOnlyCsv(bool only) { m_dragOnlyCsv = only; }

    // The local file paths a drag carries.
    static QStringList filePaths(const QMimeData *data);
    bool isInputOk(const QMimeData *data) const;
    // Whether files with these paths may be dropped under the two rules; a
    // drag without files is accepted.
    static bool isInputOk(const QStringList &paths, bool onlyImages, bool onlyCsv);
    static bool isReadableImageExtension(const QString &extension);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DragDropDelegate *m_dragDelegate = nullptr;
    bool m_dragOnlyImages = false;
    bool m_dragOnlyCsv = false;
};
