/*
 * Shows the help tree in two lists served by one data source and delegate, which tells them apart
 * by the list pointer. On the left a section is a help section and a row is a topic; on the right
 * a section is a part with a single row. Selecting on the left stores the index path, and the
 * right list then finds its parts through selectedTopic(). viewDidLoad() builds the views, fills
 * the tree and selects the first topic, so the host view and the tool box have to be set before it
 * runs. The scroll bars follow the lists and also drive them.
 */
#include "settings/HelpViewController.h"

#include "core/GlobalLoc.h"
#include "core/ToolBox.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"
#include "kit/KitHostView.h"
#include "kit/KitImage.h"
#include "kit/KitImageView.h"
#include "kit/KitLabel.h"
#include "kit/KitWindow.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "core/MailingHelpText.h"
#include "settings/HelpTree.h"
#include "settings/MakerWebHost.h"
#include "controls/SCScroller.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int textTag = 1;
// Lies in the gap between the columns: the left list ends at 14 + 290 = 304 and the right one
// starts at 336.
constexpr double separatorX = 306;
constexpr double minimumHeading = 46;
constexpr double minimumTextRow = 21;

KitColor grey(double level)
{
    return KitColor::fromComponents(level, level, level, 1);
}

} // namespace

HelpViewController::HelpViewController(QObject *parent)
    : KitViewController(parent)
{
}

// The bars are held in QPointers, so if the host has already destroyed them the pointers are null
// and the deletes do nothing.
HelpViewController::~HelpViewController()
{
    // The scroll bars sit in the host's window, not in the toolkit view.
    delete m_scrollerVerticalLeft.data();
    delete m_scrollerVerticalRight.data();
}

bool HelpViewController::darkMode() const
{
    return m_toolBox && m_toolBox->darkMode();
}

KitColor HelpViewController::cellBackground() const
{
    return darkMode() && m_toolBox ? m_toolBox->backgroundUiDark() : KitColor(QColor(Qt::white));
}

void HelpViewController::viewDidLoad()
{
    KitView *root = view();
    const auto makeColumn = [this, root] {
        auto *list = new ListView(QRectF(), ListView::StylePlain);
        list->setBackgroundColor(KitColor());
        list->setShowsVerticalScrollIndicator(false);
        list->setShowsHorizontalScrollIndicator(false);
        list->setDataSource(this);
        list->setDelegate(this);
        root->addSubview(list);
        return list;
    };
    m_tableViewLeft = makeColumn();
    m_tableViewRight = makeColumn();
    m_tableViewLeft->setKeepSelected(true);
    m_tableViewRight->setAllowsSelection(true);
    connect(m_tableViewLeft, &KitScrollView::didScroll, this, [this] { updateScrollerLeft(); });
    connect(m_tableViewRight, &KitScrollView::didScroll, this, [this] { updateScrollerRight(); });

    m_separatorLine = new KitView(QRectF(separatorX, 0, 1, 1200));
    m_separatorLine->setBackgroundColor(KitColor::fromComponents(0.5568, 0.5568, 0.576, 1));
    root->addSubview(m_separatorLine);

    QWidget *host = m_kitView ? static_cast<QWidget *>(m_kitView.data()) : nullptr;
    for (auto [scroller, list] : {std::pair{&m_scrollerVerticalLeft, m_tableViewLeft.data()},
                                  std::pair{&m_scrollerVerticalRight, m_tableViewRight.data()}}) {
        auto *bar = new SCScroller(QRectF(0, 0, scrollerWidth, 100));
        if (host) {
            // The bar's backing view is raised first and the bar after it, so the bar lies on top
            // and stays visible.
            bar->viewBackAlways()->setParent(host);
            bar->setParent(host);
            bar->viewBackAlways()->raise();
            bar->raise();
        }
        bar->setHidden(true);
        connect(bar, &SCScroller::scrollerAction, this, [this, list](SCScroller *sender) { scrollerChanged(sender, list); });
        *scroller = bar;
    }

    // Colours come first, while the tree is still empty; the reload after fillArrays() is the one
    // that brings in the topics.
    changeThemeHelp();
    fillArrays();
    m_tableViewLeft->reloadData();
    // Selecting needs a filled and reloaded list. (0, 0) is also the initial value of
    // m_didSelectIndexPath, so both columns agree from the start.
    m_tableViewLeft->userSelectedRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
    arrangeHelp();
    // The first section's heading stays in sight above the selected row.
    m_tableViewLeft->setContentOffset(QPointF(0, 0));
    updateScrollerLeft();
}

// Replaces the whole tree, so pointers got earlier from selectedTopic() or part() are no longer
// valid, and the lists must be reloaded afterwards.
void HelpViewController::fillArrays()
{
    HelpTree::Inputs inputs;
    inputs.lookup = HelpTree::defaultLookup();
    inputs.mailingListText = MailingHelpText::helpTextCreateMailingList(0, false);
    inputs.webHost = MakerWebHost::host();
    inputs.language = m_toolBox ? m_toolBox->language() : QString();
    m_arrayHelp = HelpTree::build(inputs);
}

const HelpObj *HelpViewController::selectedTopic() const
{
    // Null when the stored path lies outside the tree, as (0, 0) does while the tree is still
    // empty; the right column then has no sections. Otherwise the pointer aims into m_arrayHelp.
    const IndexPath &at = m_didSelectIndexPath;
    if (at.section < 0 || at.section >= m_arrayHelp.size())
        return nullptr;
    const QList<HelpObj> &topics = m_arrayHelp[at.section].arrayContent;
    return at.row >= 0 && at.row < topics.size() ? &topics[at.row] : nullptr;
}

const HelpObj *HelpViewController::part(qint64 section) const
{
    const HelpObj *topic = selectedTopic();
    if (!topic || section < 0 || section >= topic->arrayContent.size())
        return nullptr;
    return &topic->arrayContent[section];
}

// Layout --------------------------------------------------------------------------------------

double HelpViewController::rightColumnWidth() const
{
    return m_tableViewRight ? m_tableViewRight->frame().width() : 0;
}

void HelpViewController::arrangeHelp()
{
    if (!m_uiWindow || !m_tableViewLeft)
        return;
    const double width = m_uiWindow->frame().width();
    const double height = m_uiWindow->frame().height();
    view()->setFrame(QRectF(0, 0, width, height));
    m_tableViewLeft->setFrame(QRectF(14, 0, leftColumnWidth, height));
    const double rightX = 14 + leftColumnWidth + 32;
    // In a window 820 wide this gives 820 - 35 - 290 - 40 = 455 from x = 336, ending at 791, which
    // leaves 14 free before the scroll bar at 805.
    m_tableViewRight->setFrame(QRectF(rightX, 0, width - 35 - leftColumnWidth - 40, height));
    m_scrollerVerticalLeft->setFrame(QRectF(0, 0, scrollerWidth, height));
    m_scrollerVerticalRight->setFrame(QRectF(width - scrollerWidth, 0, scrollerWidth, height));
    updateScrollerLeft();
    updateScrollerRight();
}

void HelpViewController::windowDidResize()
{
    // The left list keeps its fixed width, but texts on the right wrap anew at the new width, so
    // their row heights have to be asked for again. The bar is updated once more because the
    // content height may have changed with them.
    arrangeHelp();
    if (m_tableViewRight)
        m_tableViewRight->reloadData();
    updateScrollerRight();
}

// Appearance ----------------------------------------------------------------------------------

void HelpViewController::changeThemeHelp()
{
    if (!m_tableViewLeft)
        return;
    const bool dark = darkMode();
    view()->setBackgroundColor(cellBackground());
    for (ListView *list : {m_tableViewLeft.data(), m_tableViewRight.data()}) {
        list->setSectionHeaderTextColor(dark ? grey(0.75) : grey(0.33));
        list->setSeparatorColor(dark ? grey(0.33) : grey(0.88));
        list->setSectionHeaderBackgroundColor(KitColor());
        // Cells carry the dark flag in their reuse identifier, so this reload asks for cells of
        // the current appearance instead of recolouring the old ones.
        list->reloadData();
    }
    // The reload forgets the selection; the topic shown on the right stays marked.
    if (!m_didSelectIndexPath.isNull())
        m_tableViewLeft->selectRowAtIndexPath(m_didSelectIndexPath, false, ListView::ScrollPositionNone);
}

// Heights --------------------------------------------------------------------------------------

double HelpViewController::textHeight(const QString &text, double size, double width)
{
    if (text.isEmpty())
        return 0;
    // Rounded up so that a fraction of a point does not cut the last line. The width is kept at 1
    // or more because a missing or empty column would give 0 - 20 = -20.
    return std::ceil(KitLabel::textSize(text, KitFont::systemFont(size), KitLabel::WordWrap, 0,
                                        QSizeF(std::max(1.0, width), 9999))
                         .height());
}

double HelpViewController::leftHeadingHeight(const QString &title) const
{
    // Measured in capitals, as the heading is shown, because they run wider and may need another
    // line. A text 20 high gives 35 and is lifted to 46; one 60 high gives 75.
    const double text = textHeight(title.toUpper(), 16, leftColumnWidth - 20) + 10;
    return std::max(text + 5, minimumHeading);
}

double HelpViewController::rightHeadingHeight(const HelpObj &part) const
{
    if (part.isPicture())
        return 0;
    // A part without a title still gets the minimum, max(0 + 5, 46) = 46, which keeps its text
    // apart from the one above.
    const double text = textHeight(part.title, 16, leftColumnWidth - 20) + 5;
    return std::max(text, minimumHeading);
}

double HelpViewController::leftRowHeight(const QString &title) const
{
    double filterRow = m_toolBox ? m_toolBox->heightFilterRow() : 37;
    if (filterRow > 31)
        filterRow -= 4;
    return std::max(textHeight(title, 15, leftColumnWidth - 20), filterRow) + 5;
}

double HelpViewController::rightRowHeight(const HelpObj &part) const
{
    // The 5 added here is the offset at which the cell places the picture, so one 120 high fills
    // its row of 125 exactly.
    if (part.isPicture())
        return part.sizeImage.height() + 5;
    return std::max(textHeight(part.content, 15, rightColumnWidth() - 20), minimumTextRow) + 5;
}

// Data source and delegate -------------------------------------------------------------------

qint64 HelpViewController::numberOfSectionsInTableView(ListView *tableView)
{
    if (tableView == m_tableViewLeft)
        return m_arrayHelp.size();
    const HelpObj *topic = selectedTopic();
    return topic ? topic->arrayContent.size() : 0;
}

qint64 HelpViewController::tableViewNumberOfRowsInSection(ListView *tableView, qint64 section)
{
    if (tableView == m_tableViewLeft)
        return section >= 0 && section < m_arrayHelp.size() ? m_arrayHelp[section].arrayContent.size() : 0;
    return part(section) ? 1 : 0;
}

QString HelpViewController::tableViewTitleForHeaderInSection(ListView *tableView, qint64 section)
{
    if (tableView == m_tableViewLeft)
        return section < m_arrayHelp.size() ? m_arrayHelp[section].title.toUpper() : QString();
    const HelpObj *p = part(section);
    return p && !p->isPicture() ? p->title : QString();
}

double HelpViewController::tableViewHeightForHeaderInSection(ListView *tableView, qint64 section)
{
    if (tableView == m_tableViewLeft)
        return section < m_arrayHelp.size() ? leftHeadingHeight(m_arrayHelp[section].title) : 0;
    const HelpObj *p = part(section);
    return p ? rightHeadingHeight(*p) : 0;
}

double HelpViewController::tableViewHeightForFooterInSection(ListView *, qint64)
{
    return 0;
}

KitView *HelpViewController::tableViewViewForHeaderInSection(ListView *tableView, qint64 section)
{
    // Height and text come from the same methods the list itself asks, so the label matches the
    // space reserved; a picture gets an empty header of height 0.
    const double height = tableViewHeightForHeaderInSection(tableView, section);
    const QString title = tableViewTitleForHeaderInSection(tableView, section);
    const double width = tableView->frame().width();
    auto *header = new KitView(QRectF(0, 0, width, height));
    auto *label = new KitLabel(QRectF(10, 0, width - 20, height - 4));
    label->setFont(KitFont::systemFont(16));
    label->setNumberOfLines(0);
    label->setLineBreakMode(KitLabel::WordWrap);
    label->setTextColor(tableView->sectionHeaderTextColor());
    label->setText(title);
    header->addSubview(label);
    return header;
}

double HelpViewController::tableViewHeightForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_tableViewLeft) {
        if (indexPath.section >= m_arrayHelp.size())
            return 0;
        const QList<HelpObj> &topics = m_arrayHelp[indexPath.section].arrayContent;
        return indexPath.row < topics.size() ? leftRowHeight(topics[indexPath.row].title) : 0;
    }
    const HelpObj *p = part(indexPath.section);
    return p ? rightRowHeight(*p) : 0;
}

ListCell *HelpViewController::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const bool left = tableView == m_tableViewLeft;
    const bool dark = darkMode();
    // Names the place, the column and the appearance. Background and selection style are set only
    // when a cell is made, so without the dark flag a cell from before a theme change could come
    // back in its old colours.
    const QString reuse = QStringLiteral("Cell %1,%2").arg(indexPath.section).arg(indexPath.row)
        + (left ? QStringLiteral("-left") : QStringLiteral("-right")) + QStringLiteral("-dark=%1").arg(dark ? 1 : 0);
    const double rowHeight = tableViewHeightForRowAtIndexPath(tableView, indexPath);
    const double width = tableView->frame().width();

    ListCell *cell = tableView->dequeueReusableCellWithIdentifier(reuse);
    if (!cell) {
        cell = new ListCell(0, QSizeF(width, rowHeight), reuse);
        cell->setSelectionStyle(left ? 1 : 0);
        cell->setBackgroundColor(cellBackground());
        if (m_toolBox)
            cell->setSelectedBackgroundColor(m_toolBox->controlAccentColorUI());
    }
    KitView *content = cell->contentView();
    // A reused cell on the right may still hold the label or picture of the topic shown before.
    for (KitView *old : content->subviews())
        old->removeAndRelease();

    const HelpObj *shown = nullptr;
    if (left) {
        if (indexPath.section < m_arrayHelp.size() && indexPath.row < m_arrayHelp[indexPath.section].arrayContent.size())
            shown = &m_arrayHelp[indexPath.section].arrayContent[indexPath.row];
    } else {
        shown = part(indexPath.section);
    }
    if (!shown)
        return cell;

    if (!left && shown->isPicture()) {
        auto *image = new KitImageView(QRectF(QPointF(10, 5), shown->sizeImage));
        image->setImage(KitImage::named(shown->imageName));
        content->addSubview(image);
        return cell;
    }
    const QString text = left ? shown->title : shown->content;
    const double labelWidth = width - 20;
    // Font size and width must stay the same as in leftRowHeight() and rightRowHeight(), or the
    // label would no longer fit its row.
    const double height = textHeight(text, 15, labelWidth);
    auto *label = new KitLabel(QRectF(10, 1, labelWidth, height));
    label->setTag(textTag);
    label->setNumberOfLines(0);
    label->setLineBreakMode(KitLabel::WordWrap);
    label->setFont(KitFont::systemFont(15));
    label->setHighlightedTextColor(QColor(Qt::white));
    // The string table's own language mark decides, so the alignment follows the texts shown and
    // not the tool box's language.
    if (GlobalLoc::localized(QStringLiteral("lang")) == QLatin1String("ar"))
        label->setTextAlignment(Qt::AlignRight);
    KitColor color = m_toolBox ? m_toolBox->colorLabel() : KitColor(QColor(Qt::black));
    if (!left && !shown->link.isEmpty())
        color = dark ? KitColor::fromComponents(0.398, 0.547, 1.0, 1) : KitColor(QColor(Qt::blue));
    label->setTextColor(color);
    label->setText(text);
    if (height < rowHeight)
        label->setFrame(QRectF(10, std::floor((rowHeight - height) / 2), labelWidth, height));
    content->addSubview(label);
    return cell;
}

void HelpViewController::tableViewDidSelectRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_tableViewLeft) {
        m_tableViewRight->setContentOffset(QPointF(0, 0));
        // The path must be stored before the reload, since the right list's sections and rows are
        // looked up through it.
        m_didSelectIndexPath = indexPath;
        m_tableViewRight->reloadData();
        updateScrollerRight();
        return;
    }
    const HelpObj *p = part(indexPath.section);
    // Rows on the right act like buttons: the selection is taken off at once, whether or not the
    // part has a link.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!p || p->link.isEmpty())
        return;
    const QUrl url(p->link);
    // Only the program's own https links are opened.
    if (url.scheme() != QLatin1String("https"))
        return;
    QDesktopServices::openUrl(url);
    // Sent whatever openUrl() returns, so it tells of an attempt and not of a page that opened.
    Q_EMIT linkOpened(p->link);
}

// Scroll bars -------------------------------------------------------------------------------

void HelpViewController::follow(SCScroller *scroller, ListView *tableView)
{
    if (!scroller || !tableView)
        return;
    scroller->followView(tableView);
}

void HelpViewController::updateScrollerLeft()
{
    follow(m_scrollerVerticalLeft, m_tableViewLeft);
}

void HelpViewController::updateScrollerRight()
{
    follow(m_scrollerVerticalRight, m_tableViewRight);
}

void HelpViewController::scrollerChanged(SCScroller *scroller, ListView *tableView)
{
    if (!tableView)
        return;
    scroller->scrollView(tableView);
    // Reads the position back from the list, so that the bar ends up showing where the list really
    // is.
    follow(scroller, tableView);
}
