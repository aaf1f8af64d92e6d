#pragma once

#include <QStringList>

// Receives the files dropped on a window that accepts drops (SSWindowDragDrop).
class DragDropDelegate
{
public:
    virtual ~DragDropDelegate() = default;

    // The local paths of the dropped files, in the order of the drag.
    virtual void dragAndDropInput(const QStringList &paths) = 0;
};
