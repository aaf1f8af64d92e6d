/*
 * Runs a list of suggestions in a popup under a text field. beginForTextField places the window,
 * builds one row per text, shows it and starts watching presses, the focus and the field's window.
 * Hovering and the arrow keys both end in setSelectedVC, which keeps the highlighted row and its
 * index in step. A mouse release hands the choice to the target. Closing goes through
 * cancelSuggestions, which hides the window and stops the watching before it tells the target.
 */
#include "controls/SuggestionWindowController.h"

#include "controls/HighlightingView.h"
#include "controls/RoundedCornersView.h"
#include "controls/SuggestionTarget.h"
#include "controls/SuggestionViewController.h"
#include "controls/SuggestionWindow.h"
#include "ui/MousePressObserver.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The popup's top edge lies this far under the field's top edge: 30 points
// under its origin and 2 more.
constexpr int dropBelowField = 32;

// The popup's outline: a rectangle with rounded corners. Without a
// compositor a see-through window shows black where it draws nothing, so the
// corners are cut off the window itself.
QRegion roundedOutline(const QSize &size, double radius)
{
    // The curves are flattened to a polygon with whole-number points, the form a QRegion takes.
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

// m_window is declared before m_contentView, so the window already exists when the content view
// takes it as its parent.
SuggestionWindowController::SuggestionWindowController(QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<SuggestionWindow>())
    , m_contentView(new RoundedCornersView(m_window.get()))
{
    m_window->resize(20, 20);
    m_contentView->setGeometry(0, 0, 20, 20);
    connect(m_contentView, &RoundedCornersView::pointerOverRow, this, [this](QWidget *row) {
        if (row)
            mouseEntered(row);
        else
            mouseExited();
    });
    connect(m_contentView, &RoundedCornersView::released, this, &SuggestionWindowController::mouseUp);
}

SuggestionWindowController::~SuggestionWindowController()
{
    stopWatching();
    // Cleared before the rows go, because it points at one of them without owning it.
    m_selectedVC = nullptr;
    m_viewControllers.clear();
}

bool SuggestionWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

void SuggestionWindowController::setSuggestions(const QStringList &suggestions)
{
    m_suggestions = suggestions;
    // While the popup is hidden the texts just wait; beginForTextField builds the rows from them.
    if (isVisible())
        layoutSuggestions();
}

void SuggestionWindowController::positionOfWindow(QWidget *field)
{
    if (!field || !m_window)
        return;
    // A field 100 wide gets a popup of 140, one 300 wide a popup of 300.
    const int width = int(std::max(double(field->width()), minimumWidth));
    const QPoint topLeft = field->mapToGlobal(QPoint(0, dropBelowField));
    // Only the place and the width change here; the height follows from the rows and is set by
    // layoutSuggestions.
    m_window->setGlobalFrame(topLeft, QSize(width, m_window->height()));
    m_contentView->resize(width, m_window->height());
    // The mask is cut for one size, so it is made anew whenever the window's size may have
    // changed.
    m_window->setMask(roundedOutline(m_window->size(), m_contentView->rcvCornerRadius()));
}

void SuggestionWindowController::layoutSuggestions()
{
    // The highlight is taken off while the old rows still exist; after the clear below,
    // m_selectedVC would point at a deleted row.
    setSelectedVC(nullptr);
    m_selectedInd = -1;
    m_viewControllers.clear();
    const double radius = m_contentView->rcvCornerRadius();
    const int width = m_window->width();
    // The corner radius is kept free above the first row and below the last. With a radius of 10
    // and three rows, the rows start at 10, 40 and 70, y ends at 100 and the window is 110 high.
    double y = radius;
    for (const QString &suggestion : std::as_const(m_suggestions)) {
        auto vc = std::make_unique<SuggestionViewController>(m_contentView);
        QLabel *label = vc->labelSuggestion();
        // Centres the text line in the row: a 12-point font gives a height of 16 and a top of 7 in
        // a row of 30.
        const double labelHeight = label->font().pointSizeF() + 4;
        label->setText(suggestion);
        label->setGeometry(int(SuggestionViewController::labelX),
                           int(std::floor((SuggestionViewController::rowHeight - labelHeight) * 0.5)),
                           int(SuggestionViewController::rowWidth), int(labelHeight));
        vc->view()->setGeometry(0, int(y), width, int(SuggestionViewController::rowHeight));
        // A child added to a parent that is already showing stays hidden until it is shown itself,
        // as happens when the rows are rebuilt in an open popup.
        vc->view()->show();
        y += SuggestionViewController::rowHeight;
        m_viewControllers.push_back(std::move(vc));
    }
    const int height = int(y + radius);
    // The top left corner stays, so a longer list grows downwards.
    m_window->setGlobalFrame(m_window->globalFrame().topLeft(), QSize(width, height));
    m_contentView->setGeometry(0, 0, width, height);
    m_window->setMask(roundedOutline(m_window->size(), radius));
}

QList<QWidget *> SuggestionWindowController::rowViews() const
{
    QList<QWidget *> views;
    for (const auto &vc : m_viewControllers)
        views.append(vc->view());
    return views;
}

void SuggestionWindowController::beginForTextField(QWidget *field)
{
    if (!field || !m_window)
        return;
    // The popup floats above the field's window and goes with it.
    if (m_window->parentWidget() != field->window())
        m_window->setParent(field->window(), m_window->windowFlags());
    // Placed before the rows are built, because layoutSuggestions takes the rows' width from the
    // window.
    positionOfWindow(field);
    layoutSuggestions();
    m_parentTextField = field;
    m_window->setParentElement(field);
    m_window->show();
    // Comes after m_parentTextField is set, since the field's window to watch is found through it.
    watchOutsidePresses();
}

void SuggestionWindowController::watchOutsidePresses()
{
    // Showing the popup again without closing it first would otherwise leave the earlier observer
    // and connection running beside the new ones.
    stopWatching();
    m_localMouseDownEventMonitor = new MousePressObserver(
        [this](QWidget *widget, const QPoint &, Qt::MouseButton) { pressed(widget); }, this);
    QWidget *fieldWindow = m_parentTextField ? m_parentTextField->window() : nullptr;
    QPointer<QWidget> watchedWindow = fieldWindow;
    // The popup stays under the field when its window moves.
    m_fieldWindow = fieldWindow;
    if (fieldWindow)
        fieldWindow->installEventFilter(this);
    // The focus window is null when the whole program loses the focus, and that closes the popup
    // too. The guarded pointer also covers a field window that has been destroyed.
    m_lostFocusObserver = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, watchedWindow](QWindow *now) {
        if (!watchedWindow || now != watchedWindow->windowHandle())
            cancelSuggestions();
    });
}

bool SuggestionWindowController::fieldIsBeingEdited() const
{
    QWidget *focus = QApplication::focusWidget();
    // The focus may sit in a child of the field, such as an inner editor, so descendants count as
    // the field.
    return m_parentTextField && focus && (focus == m_parentTextField || m_parentTextField->isAncestorOf(focus));
}

void SuggestionWindowController::pressed(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    // Presses in the popup belong to its content view, whose released signal leads to mouseUp.
    if (window == m_window.get())
        return;
    // A press in the field or its editor keeps the popup; any other press
    // closes it. Either way the press goes on. (Qt has already moved the
    // focus when the press is seen, so whether the field was being edited
    // cannot be asked here; the popup only shows while it is.)
    if (m_parentTextField && (widget == m_parentTextField || m_parentTextField->isAncestorOf(widget)))
        return;
    cancelSuggestions();
}

void SuggestionWindowController::stopWatching()
{
    if (m_localMouseDownEventMonitor) {
        // This can run inside the observer's own callback, through pressed and cancelSuggestions,
        // so the observer is stopped now but deleted later.
        m_localMouseDownEventMonitor->stop();
        m_localMouseDownEventMonitor->deleteLater();
        m_localMouseDownEventMonitor = nullptr;
    }
    if (m_lostFocusObserver) {
        disconnect(m_lostFocusObserver);
        m_lostFocusObserver = {};
    }
    if (m_fieldWindow)
        m_fieldWindow->removeEventFilter(this);
    m_fieldWindow = nullptr;
}

bool SuggestionWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The popup is placed in global coordinates, so they are worked out again when the field's
    // window moves or changes size.
    if (watched == m_fieldWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && m_parentTextField && isVisible())
        positionOfWindow(m_parentTextField);
    return QObject::eventFilter(watched, event);
}

void SuggestionWindowController::cancelSuggestions()
{
    if (isVisible()) {
        m_window->hide();
        m_window->setParentElement(nullptr);
    }
    stopWatching();
    // The target comes last because it lets go of this controller here; no member is used after
    // the call.
    if (m_target)
        m_target->deallocSuggestionWindow();
}

// Highlight -------------------------------------------------------------------------

SuggestionViewController *SuggestionWindowController::vcFromView(const QWidget *view) const
{
    for (const auto &vc : m_viewControllers) {
        if (vc->view() == view)
            return vc.get();
    }
    return nullptr;
}

void SuggestionWindowController::setSelectedVC(SuggestionViewController *vc)
{
    // Row and index change together. A null row matches no entry in the search, so the index stays
    // at -1.
    if (vc != m_selectedVC) {
        if (m_selectedVC)
            m_selectedVC->view()->setHighlighted(false);
        m_selectedVC = vc;
        m_selectedInd = -1;
        for (std::size_t i = 0; i < m_viewControllers.size(); ++i) {
            if (m_viewControllers.at(i).get() == vc)
                m_selectedInd = qint64(i);
        }
    }
    if (m_selectedVC)
        m_selectedVC->view()->setHighlighted(true);
}

void SuggestionWindowController::userSetSelectedVC(SuggestionViewController *vc)
{
    setSelectedVC(vc);
}

void SuggestionWindowController::moveUp()
{
    if (m_selectedInd < 0)
        return;
    // Going up from the first row clears the highlight; from row 2 it goes to row 1.
    userSetSelectedVC(m_selectedInd == 0 ? nullptr : m_viewControllers.at(m_selectedInd - 1).get());
}

bool SuggestionWindowController::moveDown()
{
    const qint64 count = qint64(m_viewControllers.size());
    // With three rows, repeated calls go from -1 to 0, 1 and 2; the next one returns false and
    // leaves row 2 highlighted.
    if (m_selectedInd >= 0) {
        if (m_selectedInd >= count - 1)
            return false;
        userSetSelectedVC(m_viewControllers.at(m_selectedInd + 1).get());
        return true;
    }
    if (count == 0)
        return false;
    userSetSelectedVC(m_viewControllers.front().get());
    return true;
}

std::optional<QString> SuggestionWindowController::selectedSuggestion() const
{
    if (!m_selectedVC)
        return std::nullopt;
    return m_selectedVC->labelSuggestion()->text();
}

// Pointer -----------------------------------------------------------------------------

void SuggestionWindowController::mouseEntered(QWidget *rowView)
{
    // A view that belongs to no current row gives null, which clears the highlight.
    userSetSelectedVC(vcFromView(rowView));
}

void SuggestionWindowController::mouseExited()
{
    userSetSelectedVC(nullptr);
}

void SuggestionWindowController::mouseUp()
{
    // The target's handler and the focus change below run outside code that may delete this
    // controller, so the pointer is checked after each.
    QPointer<SuggestionWindowController> alive(this);
    // A release over no row chooses nothing but still closes the popup.
    if (m_selectedInd != -1 && m_target)
        m_target->updateTvWithSuggestion(this);
    if (!alive)
        return;
    // The choice ends the field's editing, as a release outside a popup would.
    if (fieldIsBeingEdited())
        QApplication::focusWidget()->clearFocus();
    if (alive)
        cancelSuggestions();
}
