/*
 * Maps a global position into a view, adding its bounds origin.
 */
#include "kit/KitTouch.h"

#include "kit/KitView.h"

QPointF KitTouch::locationInView(const KitView *view) const
{
    if (!view)
        return m_global;
    return view->mapFromGlobal(m_global) + view->boundsOrigin();
}
