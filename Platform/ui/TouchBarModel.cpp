/*
 * Keeps a strip of buttons as plain data that can be laid out, looked up and pressed without any
 * widget. setStrip() computes the frames, and press() and chooseSegment() find their entry through
 * button().
 */
#include "ui/TouchBarModel.h"

#include <algorithm>

void TouchBarModel::setStrip(QList<Button> buttons, double gap)
{
    // The layout writes the frames into the list, so it has to run before the list is moved away.
    m_documentWidth = layoutStrip(buttons, gap);
    m_strip = std::move(buttons);
}

QStringList TouchBarModel::stripIdentifiers() const
{
    QStringList identifiers;
    for (const Button &entry : m_strip)
        identifiers.append(entry.identifier);
    return identifiers;
}

const TouchBarModel::Button *TouchBarModel::button(const QString &identifier) const
{
    // Gaps are skipped and the first match wins. The pointer refers into the strip and must not be
    // kept across setStrip().
    for (const Button &entry : m_strip) {
        if (!entry.split && entry.identifier == identifier)
            return &entry;
    }
    return nullptr;
}

bool TouchBarModel::press(const QString &identifier) const
{
    const Button *entry = button(identifier);
    if (!entry || !entry->enabled || !entry->action)
        return false;
    entry->action();
    return true;
}

bool TouchBarModel::chooseSegment(const QString &identifier, qint64 segment) const
{
    const Button *entry = button(identifier);
    // A plain button has no segments, so every index is refused for it.
    if (!entry || !entry->enabled || !entry->segmentAction || segment < 0 || segment >= entry->segments.size())
        return false;
    entry->segmentAction(segment);
    return true;
}

double TouchBarModel::layoutStrip(QList<Button> &buttons, double gap)
{
    // With a gap of 8, a button needing 50 gets 65 at x 0, a split moves x from 73 to 79, and a
    // segmented control needing 100 gets 140 there; the result is 227.
    double x = 0;
    for (Button &entry : buttons) {
        if (entry.split) {
            x += splitGap;
            continue;
        }
        if (!entry.segments.isEmpty()) {
            const double width = entry.naturalWidth + segmentedExtraWidth;
            entry.frame = QRectF(x, 0, width, stripHeight);
            x += width + gap;
            continue;
        }
        const double width = std::max(entry.naturalWidth, minButtonWidth);
        entry.frame = QRectF(x, -1, width, stripHeight);
        x += width + gap;
    }
    return x;
}
