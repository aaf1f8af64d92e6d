#include "KitTouch.h"

#include "KitView.h"

QPointF KitTouch::locationInView(const KitView *view) const
{
    if (!view)
        return m_global;
    return view->mapFromGlobal(m_global) + view->boundsOrigin();
}
