/*
 * Keeps the strip's items in order and places their widgets from left to right. setItems() stores
 * the list and hands the widgets that exist to layOut(), which returns the x after the last one.
 */
#include "settings/TouchBarStrip.h"

#include "settings/SCButtonTB.h"
#include "settings/SCSegmentedControlTB.h"

void TouchBarStrip::setItems(const QList<Item> &items)
{
    m_items = items;
    QList<QWidget *> widgets;
    for (const Item &item : items) {
        // layOut() dereferences each entry, so null widgets are left out here; their identifiers
        // stay in m_items and item() returns null for them.
        if (item.widget)
            widgets.append(item.widget);
    }
    m_documentWidth = layOut(widgets);
}

QStringList TouchBarStrip::identifiers() const
{
    QStringList out;
    for (const Item &item : m_items)
        out.append(item.identifier);
    return out;
}

QWidget *TouchBarStrip::item(const QString &identifier) const
{
    for (const Item &item : m_items) {
        if (item.identifier == identifier)
            return item.widget;
    }
    return nullptr;
}

double TouchBarStrip::layOut(const QList<QWidget *> &items)
{
    double x = 0;
    for (QWidget *item : items) {
        if (auto *button = qobject_cast<SCButtonTB *>(item)) {
            // The lock from an earlier layout is lifted first, because the same button may be laid
            // out again.
            button->setPreventSetFrame(false);
            button->sizeToFit();
            const double width = std::max(button->frame().width(), minimumButtonWidth);
            button->setFrame(QRectF(x, -1, width, button->frame().height()));
            button->setPreventSetFrame(true);
        } else if (auto *segmented = qobject_cast<SCSegmentedControlTB *>(item)) {
            // The 500 points are provisional; the frame two lines below uses the fitted width.
            segmented->setFrame(QRectF(x, 0, 500, stripHeight));
            segmented->sizeToFit();
            segmented->setFrame(QRectF(x, 0, segmented->frame().width() + segmentedExtraWidth, stripHeight));
        }
        // The gap is added after the last item too: two items 65 wide start at 0 and 73, and the
        // result is 146.
        x += item->width() + spacing;
    }
    return x;
}
