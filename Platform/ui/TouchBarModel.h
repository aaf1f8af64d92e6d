#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

// A touch bar kept as a model: the identifiers of its items and the one
// horizontally scrolling strip of buttons a window shows there. Nothing is
// drawn (keyboards here have no touch bar); what the bar would show, with its
// states and actions, can be read and pressed, so the window that owns it can
// be tested. The window discards the model when its state changes and builds
// a new one when asked.
class TouchBarModel
{
public:
    static inline const QString flexibleSpaceItem = QStringLiteral("FlexibleSpaceItem");

    // The strip's measures, in points.
    static constexpr double stripWidth = 400;
    static constexpr double stripHeight = 30;
    static constexpr double minButtonWidth = 65;
    static constexpr double splitGap = 6;
    // A segmented control is as wide as its segments need plus this.
    static constexpr double segmentedExtraWidth = 40;

    // One entry of the strip: a button, a segmented control (an entry with
    // segments), or a gap (split) between groups.
    struct Button
    {
        QString identifier;
        QString title;
        QString imageName;
        bool enabled = true;
        bool split = false;
        // The width the button needs for its title or image.
        double naturalWidth = 0;
        // Set by layoutStrip.
        QRectF frame;
        std::function<void()> action;
        // A segmented control's labels, the selected segment (-1: none) and
        // what choosing a segment does.
        QStringList segments;
        qint64 selectedSegment = -1;
        std::function<void(qint64 segment)> segmentAction;
    };

    QStringList defaultItemIdentifiers() const { return m_defaultItemIdentifiers; }
    void setDefaultItemIdentifiers(const QStringList &identifiers) { m_defaultItemIdentifiers = identifiers; }

    const QList<Button> &strip() const { return m_strip; }
    // Lays the buttons out (layoutStrip) and keeps them.
    void setStrip(QList<Button> buttons, double gap);
    // Width of the strip's document view.
    double documentWidth() const { return m_documentWidth; }
    QStringList stripIdentifiers() const;
    const Button *button(const QString &identifier) const;
    // Presses an enabled button; false when there is none to press.
    bool press(const QString &identifier) const;
    // Chooses a segment of an enabled segmented control; false when there is
    // no such segment.
    bool chooseSegment(const QString &identifier, qint64 segment) const;

    // Places the entries from x 0: a split adds its gap; a button is at
    // least minButtonWidth wide, stands at (x, -1) and is followed by the
    // gap; a segmented control is segmentedExtraWidth wider than it needs
    // and stands at (x, 0). Returns the document width (the last entry's gap
    // included).
    static double layoutStrip(QList<Button> &buttons, double gap);

private:
    QStringList m_defaultItemIdentifiers;
    QList<Button> m_strip;
    double m_documentWidth = 0;
};
