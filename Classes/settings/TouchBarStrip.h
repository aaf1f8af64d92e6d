#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The one custom touch-bar item of the export, print, preferences, about and
// selection-list windows: a strip 400 x 30 points whose buttons
// (SCButtonTB) and segmented controls (SCSegmentedControlTB) stand side by
// side from x = 0, 8 points apart. Buttons are sized to their title, at
// least 65 points wide, at y = -1, and then locked; segmented controls get
// their fitted width plus 40 points and the strip's height.
//
// The touch bar is a model on Linux: nothing is shown, but the strip keeps
// its items in order with their frames, so a window can rebuild it whenever
// its state changes and tests can read what it would show. The items stay
// owned by the window that made them.
class TouchBarStrip
{
public:
    static constexpr double stripWidth = 400;
    static constexpr double stripHeight = 30;
    static constexpr double spacing = 8;
    static constexpr double minimumButtonWidth = 65;
    static constexpr double segmentedExtraWidth = 40;

    struct Item
    {
        QString identifier;
        QPointer<QWidget> widget;
    };

    // Lays the items out and keeps them; the document width is the x after
    // the last item.
    void setItems(const QList<Item> &items);
    QStringList identifiers() const;
    QWidget *item(const QString &identifier) const;
    double documentWidth() const { return m_documentWidth; }

    static double layOut(const QList<QWidget *> &items);

private:
    QList<Item> m_items;
    double m_documentWidth = 0;
};
