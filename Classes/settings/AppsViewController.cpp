/*
 * Builds the product section as a tree of plain views and answers presses in it. viewDidLoad gets
 * the entries and builds the section; a press on the header flips a stored setting, may ask the
 * delegate to scroll, and then has it build the page again, so opening and closing work by
 * rebuilding. A press on a row sends a report and opens a page. Buttons share a parent view with
 * the labels and images they light up. The ToolBox, the delegate and the scroll view may be
 * absent; each use checks for them.
 */
#include "settings/AppsViewController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitButton.h"
#include "kit/KitFont.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "controls/PaletteColor.h"
#include "settings/AppsCatalog.h"
#include "settings/AppsViewDelegate.h"
#include "settings/MakerWebHost.h"
#include "settings/UsageReport.h"

#include <QDesktopServices>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

KitColor rgb(int red, int green, int blue)
{
    return KitColor::fromComponents(red / 255.0, green / 255.0, blue / 255.0, 1);
}

// A button of a row or of the header: it reports the end of every touch, so
// the row's highlight goes however the touch ends.
class AppsRowButton : public KitButton
{
public:
    using KitButton::KitButton;
    std::function<void()> released;

    // released is read after the base class has handled the touch, so nothing run from there may
    // delete the button. That is why makeRowButton puts the press off to a later turn of the event
    // loop.
    void touchesEnded(const KitTouch &touch) override
    {
        KitButton::touchesEnded(touch);
        if (released)
            released();
    }
    void touchesCancelled(const KitTouch &touch) override
    {
        KitButton::touchesCancelled(touch);
        if (released)
            released();
    }
};

} // namespace

AppsViewController::AppsViewController(QObject *parent)
    : KitViewController(parent)
{
}

AppsViewController::~AppsViewController() = default;

void AppsViewController::setScrollView(KitScrollView *scrollView)
{
    m_scrollView = scrollView;
}

bool AppsViewController::darkMode() const
{
    return m_toolBox && m_toolBox->darkMode();
}

// The state lives in Defaults, not in the controller, so it outlasts the rebuild that makes a new
// list. Any value but 1 counts as closed.
bool AppsViewController::isOpen()
{
    return Defaults::integer(showAppsDemoKey) == 1;
}

double AppsViewController::listHeight(qsizetype entries, bool open)
{
    // The point taken off matches the trimming in buildAppViews: 5 entries give 41 + 335 = 376,
    // the same as 44 + 335 - 3 there.
    return headerHeight - 1 + (open ? rowHeight * double(entries) : 0);
}

AppsViewController::TextLayout AppsViewController::textLayout(double descriptionHeight)
{
    // A needed height of 18 puts the name at 10 and the description at 30, 20 high; 36 moves them
    // up to 7 and 25; 44 to 3 and 20, ending at 64, just above the row's separator at 66. Beyond
    // 48 the box stays 36 high and the smaller font is used.
    const double d = descriptionHeight;
    if (d > 48)
        return {7, 25, 36, true};
    if (d > 40)
        return {3, 20, d, false};
    if (d > 30)
        return {7, 25, d, false};
    return {10, 30, d + 2, false};
}

double AppsViewController::scrollTargetOnOpen(qsizetype entries, double visibleHeight, double sectionTop)
{
    // If total exceeds the visible height, the section's top goes to the top of the page view;
    // otherwise the point total below sectionTop meets the bottom edge. For 5 entries total is
    // 366: 300 visible gives sectionTop, 500 gives sectionTop - 134.
    const double total = rowHeight * double(entries) + 31;
    return visibleHeight < total ? sectionTop : sectionTop + total - visibleHeight;
}

void AppsViewController::viewDidLoad()
{
    // Entries set before the view loads win over the bundled table. The language is read only
    // here, so a rebuild for a theme keeps the same list.
    if (!m_entriesGiven)
        m_arrayAppsDemo = AppsCatalog::bundledEntries(m_toolBox ? m_toolBox->language() : QString());
    buildAppViews();
    changeThemeApps(true);
}

// Building -----------------------------------------------------------------------------------

void AppsViewController::buildAppViews()
{
    KitView *root = view();
    if (m_viewAppsDemo)
        m_viewAppsDemo->removeAndRelease();
    auto *section = new KitView(QRectF(0, 0, sectionWidth, headerHeight));
    createAppTable(section);
    root->addSubview(section);
    const QRectF frame = section->frame();
    // createAppTable makes the section 44 high plus its rows; taking off 3 leaves the 41 that
    // listHeight counts for the header. The root then takes the section's size but keeps its own
    // place.
    section->setFrame(QRectF(frame.x(), 0, frame.width(), frame.height() - 3));
    root->setFrame(QRectF(root->frame().topLeft(), section->frame().size()));
    m_viewAppsDemo = section;
}

void AppsViewController::createAppTable(KitView *section)
{
    const bool open = isOpen();
    const double height = 44 + (open ? rowHeight * double(m_arrayAppsDemo.size()) : 0);
    for (KitView *old : section->subviews())
        old->removeAndRelease();
    // The cells read their width from the section, so it has to be 600 while they are made; the
    // widening to listWidth comes after them.
    section->setFrame(QRectF(0, 0, sectionWidth, height));
    section->addSubview(allocLarkwellCellView(section, open));
    if (open) {
        // Tags of rows say which entry they show; a section holds at most 100.
        const qsizetype rows = std::min<qsizetype>(m_arrayAppsDemo.size(), 100);
        for (qsizetype i = 0; i < rows; ++i) {
            KitView *row = allocAppCellView(section, rowHeight, m_arrayAppsDemo[i], i);
            row->setFrame(QRectF(0, double(i) * rowHeight + headerHeight, sectionWidth, rowHeight));
            section->addSubview(row);
        }
    }
    section->setFrame(QRectF(0, 0, listWidth, height));
}

void AppsViewController::addSeparator(KitView *parent, double x, double y, double width, double height, bool vertical)
{
    const bool retina = m_toolBox && m_toolBox->retina();
    QRectF frame(x, y, width, height);
    // With retina set, a line is half a point thick. A horizontal one also moves down by half a
    // point to end on the same edge: y = 66 becomes 66.5 to 67, the bottom of a row.
    if (retina) {
        if (vertical)
            frame.setWidth(0.5);
        else
            frame = QRectF(x, y + 0.5, width, 0.5);
    }
    auto *line = new KitView(frame);
    line->setBackgroundColor(darkMode() ? rgb(62, 62, 65) : rgb(85, 85, 85));
    parent->addSubview(line);
}

KitButton *AppsViewController::makeRowButton(const QRectF &frame, qint64 tag)
{
    auto *button = new AppsRowButton(frame);
    button->setTag(tag);
    button->setBackgroundImage(KitImage::named(QStringLiteral("blueSelection")), KitControl::Highlighted);
    button->addTarget(KitControl::TouchDown, [this](KitControl *sender) {
        buttonAppHighlight(static_cast<KitButton *>(sender));
    });
    button->addTarget(KitControl::TouchUpInside, [this](KitControl *sender) {
        // The press may rebuild the page; it runs after this touch is over.
        QPointer<KitButton> pressed(static_cast<KitButton *>(sender));
        // As the context object, this cancels the pending call if the controller dies first; the
        // QPointer covers a button deleted in the meantime.
        QTimer::singleShot(0, this, [this, pressed] {
            if (pressed)
                buttonAppPressed(pressed);
        });
    });
    QPointer<KitButton> self(button);
    button->released = [this, self] {
        if (self)
            buttonAppNormal(self);
    };
    return button;
}

KitView *AppsViewController::allocLarkwellCellView(KitView *section, bool showApps)
{
    const double w = section->frame().width();
    const bool dark = darkMode();
    auto *header = new KitView(QRectF(0, 0, w, headerHeight));
    header->setTag(9900);
    header->setBackgroundColor(dark ? rgb(18, 18, 20) : rgb(181, 181, 185));
    // The button goes in first so that the title and images are drawn over its highlight image.
    // While open it stops at w - 140, which leaves the two column heads outside both touch and
    // highlight.
    header->addSubview(makeRowButton(QRectF(0, 0, showApps ? w - 140 : w, headerHeight), headerTag));

    auto *title = new KitLabel(QRectF(10, 0, w - 180, headerHeight));
    title->setFont(KitFont::systemFont(15));
    title->setTextColor(dark ? PaletteColor::systemGrayColor() : (m_toolBox ? m_toolBox->colorLabel() : KitColor(QColor(Qt::black))));
    title->setHighlightedTextColor(QColor(Qt::white));
    title->setText(GlobalLoc::text(QStringLiteral("more-larkwell")));
    header->addSubview(title);

    auto *sign = showApps ? new KitImageView(QRectF(w - 163, 14, 16, 18)) : new KitImageView(QRectF(w - 17, 17, 9, 13));
    sign->setImage(KitImage::named(showApps ? QStringLiteral("closeAppsNormal") : QStringLiteral("arrowAccessoryNormal")));
    sign->setHighlightedImage(
        KitImage::named(showApps ? QStringLiteral("closeAppsHighlighted") : QStringLiteral("arrowAccessoryHighlighted")));
    header->addSubview(sign);

    if (showApps) {
        addSeparator(header, w - 140, 0, 1, headerHeight, true);
        addSeparator(header, w - 70, 0, 1, headerHeight, true);
        auto *desktop = new KitImageView(QRectF(w - 140 + 14, 0, 42, 42));
        desktop->setImage(KitImage::named(QStringLiteral("iMac40")));
        header->addSubview(desktop);
        auto *mobile = new KitImageView(QRectF(w - 70 + 17, 1, 40, 40));
        mobile->setImage(KitImage::named(QStringLiteral("iPhoneIpad42")));
        header->addSubview(mobile);
    }
    addSeparator(header, 0, 41, w, 1, false);
    return header;
}

namespace {

KitLabel *noteLabel(bool dark, const QString &text)
{
    auto *note = new KitLabel(QRectF(296, 15, 40, 14));
    note->setFont(KitFont::systemFont(12));
    note->setAdjustsFontSizeToFitWidth(true);
    note->setMinimumScaleFactor(10.0 / 12.0);
    note->setTextColor(dark ? PaletteColor::systemGrayColor() : rgb(58, 58, 58));
    note->setHighlightedTextColor(QColor(Qt::white));
    note->setText(text);
    return note;
}

// A note centred in a column of 69 points that starts at x.
void centreNote(KitLabel *note, double x)
{
    // A note 24 wide in the column at 461 starts at 461 + floor(22.5) = 483; one of 69 or more
    // takes the whole column and relies on the shrinking that noteLabel allows.
    const double width = std::ceil(note->sizeThatFits(QSizeF(999, 14)).width());
    if (width < 69)
        note->setFrame(QRectF(x + std::floor((69 - width) / 2), 44, width, 14));
    else
        note->setFrame(QRectF(x, 44, 69, 14));
}

} // namespace

KitView *AppsViewController::allocAppCellView(KitView *section, double height, const AppsObj &entry, qsizetype row)
{
    const double w = section->frame().width();
    const bool dark = darkMode();
    auto *cell = new KitView(QRectF(0, 0, w, height));
    cell->setTag((row + 1) * 100);
    if (row % 2 == 1)
        cell->setBackgroundColor(dark ? rgb(23, 23, 25) : rgb(203, 203, 206));
    else
        cell->setBackgroundColor(dark ? PaletteColor::systemGray6Color() : rgb(195, 195, 199));

    // The catalogue drops products with mac None, but a list from setArrayAppsDemo may hold them;
    // such a row gets no button. The button ends at w - 70, so the mobile column does not react to
    // presses.
    KitButton *macButton = entry.mac >= AppsObj::Free ? makeRowButton(QRectF(0, 0, w - 70, height), row + 1) : nullptr;
    if (macButton)
        cell->addSubview(macButton);

    auto *icon = new KitImageView(QRectF(9, 4, 58, 58));
    icon->setImage(KitImage::named(entry.icon));
    cell->addSubview(icon);

    KitLabel *macNote = noteLabel(dark, entry.mac == AppsObj::Free ? GlobalLoc::text(QStringLiteral("free")) : QString());
    cell->addSubview(macNote);

    const KitColor labelColor = m_toolBox ? m_toolBox->colorLabel() : KitColor(QColor(Qt::black));
    auto *name = new KitLabel(QRectF(77, 9, w - 218, 20));
    name->setFont(KitFont::boldSystemFont(16));
    name->setTextColor(labelColor);
    name->setHighlightedTextColor(QColor(Qt::white));
    if (m_toolBox && m_toolBox->rightToLeft())
        name->setTextAlignment(Qt::AlignRight);
    name->setText(entry.title);
    cell->addSubview(name);

    auto *description = new KitLabel(QRectF(77, 30, w - 218, 34));
    description->setFont(KitFont::systemFont(15));
    description->setNumberOfLines(2);
    description->setLineBreakMode(KitLabel::WordWrap);
    description->setTextColor(dark ? PaletteColor::systemGrayColor() : rgb(58, 58, 58));
    description->setHighlightedTextColor(QColor(Qt::white));
    description->setText(entry.desc);
    cell->addSubview(description);

    addSeparator(cell, w - 140, 0, 1, height, true);
    addSeparator(cell, w - 70, 0, 1, height, true);

    auto *macMark = new KitImageView(QRectF(w - 140 + 23, 22, 23, 20));
    if (entry.mac >= AppsObj::Free)
        macMark->setImage(KitImage::named(QStringLiteral("ok7")));
    cell->addSubview(macMark);
    centreNote(macNote, w - 139);

    if (entry.ios > AppsObj::None) {
        auto *mobileMark = new KitImageView(QRectF(w - 70 + 23, 22, 23, 20));
        mobileMark->setImage(KitImage::named(QStringLiteral("ok7")));
        cell->addSubview(mobileMark);
        if (entry.ios == AppsObj::Free) {
            KitLabel *mobileNote = noteLabel(dark, GlobalLoc::text(QStringLiteral("free")));
            cell->addSubview(mobileNote);
            centreNote(mobileNote, w - 69);
        }
    }

    // Measured in the 15 point font at the final width, before any switch to 14, because the
    // limits in textLayout() are tested against that height. The text frames set earlier only hold
    // until here.
    const double needed = std::ceil(description->textSizeWithin(QSizeF(w - 218, 9999)).height());
    const TextLayout layout = textLayout(needed);
    name->setFrame(QRectF(77, layout.nameY, w - 218, 20));
    if (layout.smaller)
        description->setFont(KitFont::systemFont(14));
    description->setFrame(QRectF(77, layout.descriptionY, w - 218, layout.descriptionHeight));

    addSeparator(cell, 0, 66, w, 1, false);
    return cell;
}

// Pressing -------------------------------------------------------------------------------------

namespace {

// The row or header a button sits in: every label and image inside the
// button's frame follows its highlight.
QList<KitView *> highlightable(KitButton *button)
{
    QList<KitView *> out;
    KitView *row = button ? button->superview() : nullptr;
    if (!row)
        return out;
    for (KitView *view : row->subviews()) {
        if (view != button && (qobject_cast<KitLabel *>(view) || qobject_cast<KitImageView *>(view)))
            out.append(view);
    }
    return out;
}

} // namespace

void AppsViewController::buttonAppHighlight(KitButton *button)
{
    for (KitView *view : highlightable(button)) {
        // Keeps views beyond the button unlit: in a row 600 wide the mobile mark starts at 553,
        // past the button's right edge at 530.
        if (button->frame().contains(view->frame()))
            view->setHighlighted(true);
    }
}

void AppsViewController::buttonAppNormal(KitButton *button)
{
    for (KitView *view : highlightable(button))
        view->setHighlighted(false);
}

// Expects a button, not null. A press on the header stores the new state first, since the rebuilt
// list reads it through isOpen().
void AppsViewController::buttonAppPressed(KitButton *button)
{
    const qint64 tag = button->tag();
    if (tag == headerTag) {
        if (isOpen()) {
            Defaults::setInteger(showAppsDemoKey, 0);
        } else {
            Defaults::setInteger(showAppsDemoKey, 1);
            if (m_parmDelegate && m_viewAppsDemo) {
                // The rows do not exist yet, so the target comes from the number of entries.
                // Without a scroll view the height counts as 0, which is less than the total and
                // so gives the section's top.
                const double visible = m_scrollView ? m_scrollView->frame().height() : 0;
                const double top = view()->frame().y() + m_viewAppsDemo->frame().y();
                m_parmDelegate->scrollToY(scrollTargetOnOpen(m_arrayAppsDemo.size(), visible, top));
            }
        }
        Defaults::synchronize();
        QPointer<AppsViewController> self(this);
        // Deferred because handleFooterView() makes a new product list and may destroy this
        // controller; by then this method has returned, and the QPointer tells whether the object
        // is still there.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_parmDelegate)
                self->m_parmDelegate->handleFooterView();
        });
        return;
    }
    // Tag 1 stands for entry 0. The bound is checked against the present list, which
    // setArrayAppsDemo may have shortened without rebuilding the rows.
    if (tag >= 1 && tag <= 100 && tag - 1 < m_arrayAppsDemo.size())
        openEntry(m_arrayAppsDemo[tag - 1], true);
}

void AppsViewController::openEntry(const AppsObj &entry, bool mac)
{
    UsageReport::Values values;
    values.kind = entry.appShort;
    values.mac = mac;
    if (m_toolBox) {
        values.versionInteger = m_toolBox->versionInteger();
        values.deviceCode = m_toolBox->deviceCode();
        values.language = m_toolBox->language();
    }
    values.likePressed = Defaults::integer(QStringLiteral("likePressed"));
    const bool sent = UsageReport::send(values);
    const QUrl page = MakerWebHost::url(entry.page);
    // An entry without a usable page opens nothing, yet the signal below is emitted in every case;
    // sent tells only about the report.
    if (page.isValid() && !page.isEmpty())
        QDesktopServices::openUrl(page);
    Q_EMIT productOpened(entry.appShort, page, sent);
}

// Appearance -------------------------------------------------------------------------------------

void AppsViewController::changeThemeApps(bool withoutRebuild)
{
    view()->setBackgroundColor(KitColor());
    // Colours are fixed when the views are made, so a change of theme needs new ones; viewDidLoad
    // passes true because it has just built them.
    if (!withoutRebuild) {
        const QPointF origin = view()->frame().topLeft();
        buildAppViews();
        view()->setFrame(QRectF(origin, view()->frame().size()));
    }
}
