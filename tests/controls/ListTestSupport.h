/*
 * Plays both the data source and the delegate of a ListView and drives the list with synthetic
 * mouse events. The recorder answers from public fields that a test sets, and appends selection,
 * editing, move, commit and menu calls to one log in order of arrival. A test sets the fields
 * before attach(), because the layout done there may already ask for rows and cells. It then
 * clicks by content coordinates and reads the log with take().
 */
#pragma once

#include "EventLoop.h"

#include "controls/IndexPath.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/ListViewDataSource.h"
#include "controls/ListViewDelegate.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStringList>

#include <functional>

namespace listtest {

using vendaro::test::spin;

// Section comes first, the reverse of path(): path(3, 1) gives "1/3".
inline QString text(const IndexPath &p)
{
    return QStringLiteral("%1/%2").arg(p.section).arg(p.row);
}

// A data source and delegate that records what the list asks and tells.
class Recorder : public ListViewDataSource, public ListViewDelegate
{
public:
    // The braces make a list with one element: one section of ten rows, not ten sections. {2, 3}
    // would be two sections.
    QList<qint64> rows{10};
    bool answersSections = true;
    // Reuse identifier of a row; empty: the same for all rows.
    std::function<QString(const IndexPath &)> identifier;
    std::function<double(const IndexPath &)> rowHeight;
    bool sharedHeights = false; // every row as high as the section's first
    // Counts calls for a row height, also those the base class answers, so a test can tell whether
    // sharedHeights spares the list from asking row by row.
    int heightsAsked = 0;
    QStringList headerTitles;
    QStringList footerTitles;
    double headerHeight = -1; // below 0: the list's own
    double footerHeight = -1;
    bool menu = false;
    bool canEdit = true;
    qint64 cellEditingStyle = 0;
    IndexPath redirectSelection; // not null: will-select answers this row
    QList<QAction *> menuItems;

    QStringList log;
    int cellsMade = 0;
    int cellsAsked = 0;
    int endLoads = 0;
    // Stays true once a will-select call has seen the list's flag. The flag is sampled during the
    // call, as it may have changed by the time the test looks.
    bool selectAfterRightClickSeen = false;

    qint64 numberOfSectionsInTableView(ListView *t) override
    {
        return answersSections ? rows.size() : ListViewDataSource::numberOfSectionsInTableView(t);
    }
    qint64 tableViewNumberOfRowsInSection(ListView *, qint64 s) override { return rows.value(s, 0); }
    ListCell *tableViewCellForRowAtIndexPath(ListView *t, const IndexPath &p) override
    {
        // cellsAsked counts each request, cellsMade just those for which no cell could be
        // dequeued: 12 asked and 8 made means 4 reused.
        ++cellsAsked;
        const QString id = identifier ? identifier(p) : QStringLiteral("cell");
        ListCell *cell = t->dequeueReusableCellWithIdentifier(id);
        if (!cell) {
            cell = new ListCell(0, id);
            ++cellsMade;
        }
        // Set for new and reused cells alike, or a reused one would keep the path and text of its
        // earlier row.
        cell->setEditingStyle(cellEditingStyle);
        cell->setIndexPath(p);
        cell->setTableView(t);
        cell->textLabel()->setText(text(p));
        return cell;
    }
    QString tableViewTitleForHeaderInSection(ListView *, qint64 s) override { return headerTitles.value(s); }
    QString tableViewTitleForFooterInSection(ListView *, qint64 s) override { return footerTitles.value(s); }
    bool tableViewCanEditRowAtIndexPath(ListView *, const IndexPath &) override { return canEdit; }
    void tableViewCommitEditingStyleForRowAtIndexPath(ListView *, qint64 style, const IndexPath &p) override
    {
        log << QStringLiteral("commit %1 %2").arg(style).arg(text(p));
    }
    void tableViewMoveUpIndexPath(ListView *, const IndexPath &p) override { log << "moveUp " + text(p); }
    void tableViewMoveDownIndexPath(ListView *, const IndexPath &p) override { log << "moveDown " + text(p); }

    bool tableViewRowsShareOneHeightInSection(ListView *, qint64) override { return sharedHeights; }
    double tableViewHeightForRowAtIndexPath(ListView *t, const IndexPath &p) override
    {
        ++heightsAsked;
        return rowHeight ? rowHeight(p) : ListViewDelegate::tableViewHeightForRowAtIndexPath(t, p);
    }
    double tableViewHeightForHeaderInSection(ListView *t, qint64 s) override
    {
        return headerHeight >= 0 ? headerHeight : ListViewDelegate::tableViewHeightForHeaderInSection(t, s);
    }
    double tableViewHeightForFooterInSection(ListView *t, qint64 s) override
    {
        return footerHeight >= 0 ? footerHeight : ListViewDelegate::tableViewHeightForFooterInSection(t, s);
    }
    IndexPath tableViewWillSelectRowAtIndexPath(ListView *t, const IndexPath &p) override
    {
        log << "willSelect " + text(p);
        selectAfterRightClickSeen = selectAfterRightClickSeen || t->selectAfterRightClick();
        return redirectSelection.isNull() ? p : redirectSelection;
    }
    void tableViewDidSelectRowAtIndexPath(ListView *, const IndexPath &p) override { log << "didSelect " + text(p); }
    IndexPath tableViewWillDeselectRowAtIndexPath(ListView *, const IndexPath &p) override
    {
        log << "willDeselect " + text(p);
        return p;
    }
    void tableViewDidDeselectRowAtIndexPath(ListView *, const IndexPath &p) override
    {
        log << "didDeselect " + text(p);
    }
    void tableViewWillBeginEditingRowAtIndexPath(ListView *t, const IndexPath &p) override
    {
        log << QStringLiteral("willBeginEditing %1 editing=%2").arg(text(p)).arg(t->isEditing());
    }
    void tableViewDidEndEditingRowAtIndexPath(ListView *t, const IndexPath &p) override
    {
        log << QStringLiteral("didEndEditing %1 editing=%2").arg(text(p)).arg(t->isEditing());
    }
    bool respondsToTitleForMenuButton() const override { return menu; }
    QList<QAction *> tableViewTitleForMenuButtonAtIndexPath(ListView *, const IndexPath &p) override
    {
        log << "menu " + text(p);
        return menuItems;
    }
    void didEndLoadTableView(ListView *) override { ++endLoads; }

    // Clears the log as it returns it, so the next call shows just what happened in between. The
    // counters keep running.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};

// A list of the frame, wired to the recorder and laid out.
inline void attach(ListView &list, Recorder &recorder)
{
    list.setDataSource(&recorder);
    list.setDelegate(&recorder);
    list.layoutIfNeeded();
}

// Returns the widget that got the event, so that a later release can go to the same one.
inline QWidget *sendMouse(ListView &list, QEvent::Type type, const QPointF &contentPoint,
                          Qt::MouseButton button = Qt::LeftButton)
{
    // Child widgets are found in view coordinates: with an offset of 300, content y 500 is looked
    // up at 200. A point over no child goes to the list itself.
    const QPointF point = contentPoint - list.contentOffset();
    QWidget *target = list.childAt(point.toPoint());
    if (!target)
        target = &list;
    const QPointF local = target->mapFrom(&list, point);
    // In Qt the held buttons of a release event no longer include the one released.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, list.mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return target;
}

// A click at a point in content coordinates.
inline void click(ListView &list, const QPointF &contentPoint, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = sendMouse(list, QEvent::MouseButtonPress, contentPoint, button);
    // For the other buttons a click is the press alone.
    if (button != Qt::LeftButton)
        return;
    // Worked out again because the press may have scrolled the list; the release then still lands
    // on the same content point. It goes to the widget that took the press, as Qt does while a
    // button is held.
    const QPointF point = contentPoint - list.contentOffset();
    QMouseEvent release(QEvent::MouseButtonRelease, target->mapFrom(&list, point), list.mapToGlobal(point),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

inline QPointF centre(ListView &list, const IndexPath &p)
{
    return list.rectForRowAtIndexPath(p).center();
}

inline IndexPath path(qint64 row, qint64 section)
{
    return IndexPath::indexPathForRow(row, section);
}

} // namespace listtest
