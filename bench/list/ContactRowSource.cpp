/*
 * Feeds a list view with made-up persons in 27 sections, A to Z and "#", and builds the row cells
 * and section headers for them. The constructor computes every person from its index alone, so the
 * same count always gives the same list. The row and section counts and the cells all read from
 * that stored list. One size value drives row heights, header heights, fonts and frames, so these
 * have to be changed together. Cells are taken from the view's reuse pool where possible and are
 * laid out and filled again on every request.
 */
#include "ContactRowSource.h"

#include "kit/KitAppearance.h"
#include "kit/KitFont.h"
#include "kit/KitLabel.h"
#include "controls/ListCell.h"
#include "controls/ListView.h"
#include "controls/PaletteColor.h"

#include <cmath>

namespace {
const char *const First[] = {"Anna", "Ben", "Clara", "David", "Emma", "Felix", "Greta", "Hannes", "Ida", "Jonas",
                             "Karla", "Lukas", "Mia", "Noah", "Olga", "Paul", "Rosa", "Simon", "Tina", "Udo",
                             "Vera", "Willi", "Xenia", "Yann", "Zoe"};
// One name per letter in alphabetical order, because the section number is the index: entry 0 must
// start with A and entry 25 with Z.
const char *const Last[] = {"Albers", "Brandt", "Claussen", "Dietrich", "Ebert", "Fischer", "Graf", "Hoffmann",
                            "Iwanow", "Jansen", "Keller", "Lorenz", "Meyer", "Neumann", "Otto", "Peters",
                            "Quast", "Richter", "Schulz", "Thiele", "Ulrich", "Vogel", "Wagner", "Xander",
                            "Yilmaz", "Zimmermann"};
const char *const Companies[] = {"Bakery North", "City Library", "Harbour Office", "Riverside Clinic"};
const char *const Groups[] = {"Family", "Friends", "Club, Work", "Neighbours"};

// Three colours in turn. The constructor gives sources 0 to 6, so 0, 3 and 6 share the first
// colour, 1 and 4 the second, and 2 and 5 the third.
PaletteColor sourceColour(int source)
{
    switch (source % 3) {
    case 0:
        return PaletteColor::colorWithRed(0.2, 0.6, 1, 1);
    case 1:
        return PaletteColor::colorWithRed(1, 0.6, 0.1, 1);
    default:
        return PaletteColor::colorWithRed(0.4, 0.8, 0.3, 1);
    }
}
} // namespace

ContactRowSource::ContactRowSource(int count, int sizeValueList)
    : m_size(sizeValueList)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        m_keys << QString(QChar(c));
    m_keys << QStringLiteral("#");
    // One section for each key at the same index; "#" is the last, at 26.
    m_sections.resize(m_keys.size());
    for (int i = 0; i < count; ++i) {
        // A skewed spread: some letters hold far more persons than others.
        const int letter = (i * 7 + (i / 13) * 3) % 27;
        // Only every fifth index may stay in "#"; the others move to a letter. Index 26 computes
        // to 26, is no multiple of 5 and so lands in section 0, under A.
        const int section = letter == 26 && i % 5 ? (i % 26) : letter;
        Person p;
        const QString last = section < 26 ? QString::fromLatin1(Last[section]) : QStringLiteral("4711 Service");
        // The first name changes every 27 persons and the number every 675, which is 27 times 25.
        // Index 0 becomes "Anna Albers 1" and index 675 "Anna Schulz 2".
        p.name = QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(First[(i / 27) % 25]), last).arg(i / 675 + 1);
        // Every fourth person has a comment and every third has groups, so all four kinds of row
        // occur. Index 9 has both: "Harbour Office" and "Neighbours".
        if (i % 4 == 1)
            p.comment = QString::fromLatin1(Companies[(i / 4) % 4]);
        if (i % 3 == 0)
            p.groups = QString::fromLatin1(Groups[(i / 3) % 4]);
        p.source = i % 7;
        m_sections[section].append(p);
    }
}

qint64 ContactRowSource::totalRows() const
{
    qint64 total = 0;
    for (const auto &s : m_sections)
        total += s.size();
    return total;
}

qint64 ContactRowSource::numberOfSectionsInTableView(ListView *)
{
    return m_sections.size();
}

qint64 ContactRowSource::tableViewNumberOfRowsInSection(ListView *, qint64 section)
{
    // A section out of range gives an empty list and so 0 rows, whereas the cell method needs a
    // valid section and row.
    return m_sections.value(section).size();
}

double ContactRowSource::tableViewHeightForRowAtIndexPath(ListView *, const IndexPath &)
{
    // Size 1 gives 26 and size 5 gives 42. The cell method lays out its content one unit lower
    // than this, at 25 and 41.
    return 22 + 4 * m_size;
}

double ContactRowSource::tableViewHeightForHeaderInSection(ListView *, qint64)
{
    return m_size == 1 ? 16 : m_size == 2 ? 18 : m_size == 3 ? 20 : 22;
}

double ContactRowSource::tableViewHeightForFooterInSection(ListView *, qint64)
{
    return 0;
}

KitView *ContactRowSource::tableViewViewForHeaderInSection(ListView *, qint64 section)
{
    const bool dark = KitAppearance::isDark();
    const PaletteColor background = dark ? PaletteColor::systemGray3Color().colorWithAlphaComponent(0.9)
                                         : PaletteColor::colorWithRed(0.9059, 0.9176, 0.9333, 0.9);
    // Made anew on each call and not pooled, so its colours follow the current appearance.
    auto *header = new KitView(QRectF(0, 0, 320, 19));
    header->setTag(section);
    header->setBackgroundColor(background);
    auto *label = new KitLabel(QRectF(10, 2, 310, 20));
    label->setBackgroundColor(background);
    // The font grows from 15 at size 1 to 17 at size 3 and stays at 18 from size 4 on.
    label->setFont(KitFont::boldSystemFont(m_size >= 4 ? 18 : 14 + m_size));
    label->setTextColor(dark ? PaletteColor::colorWithWhite(225 / 255.0, 1) : PaletteColor::blackColor());
    label->setText(m_keys.value(section));
    header->addSubview(label);
    return header;
}

ListCell *ContactRowSource::tableViewCellForRowAtIndexPath(ListView *tableView, const IndexPath &indexPath)
{
    const Person &person = m_sections.at(indexPath.section).at(indexPath.row);
    const bool dark = KitAppearance::isDark();
    const bool hasComment = !person.comment.isEmpty();
    // Colours are set only when a cell is made, so the appearance is part of the identifier: after
    // a switch to dark, light cells are not picked up again. Rows with and without a comment are
    // pooled apart. The size is not in the identifier, so pooled cells must all have been made for
    // the same size.
    const QString identifier = QStringLiteral("row-%1-%2").arg(hasComment).arg(dark);
    const int s = m_size;
    const double width = tableView->frame().width();
    const double h = 4 * s + 21;
    const double nameFont = std::floor(s / 5.0) + 12 + s;
    const double textX = 10;
    const double nameW = width - 16 - textX;

    ListCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // Only what stays the same for the identifier is set here: fonts, colours and tags. Whatever
    // depends on the row is set further down, for new and reused cells alike.
    if (!cell) {
        cell = new ListCell(1, QSizeF(width, tableView->rowHeight()), identifier);
        cell->setBackgroundColor(dark ? PaletteColor::systemGray6Color() : PaletteColor::whiteColor());
        cell->setSelectedBackgroundColor(PaletteColor::colorWithRed(0, 0.388, 0.882, 1));
        KitView *content = cell->contentView();
        auto *groups = new KitLabel;
        groups->setTag(2);
        groups->setFont(KitFont::systemFont(std::ceil(s / 2.0) + 8));
        groups->setTextAlignment(Qt::AlignRight);
        groups->setTextColor(dark ? PaletteColor::lightGrayColor() : PaletteColor::darkGrayColor());
        groups->setHighlightedTextColor(PaletteColor::whiteColor());
        content->addSubview(groups);
        auto *bar = new KitView;
        bar->setTag(12);
        bar->setCornerRadius(2);
        content->addSubview(bar);
        auto *name = new KitLabel;
        name->setTag(3);
        name->setFont(KitFont::systemFont(nameFont));
        name->setTextColor(dark ? PaletteColor::colorWithWhite(225 / 255.0, 1) : PaletteColor::blackColor());
        name->setHighlightedTextColor(PaletteColor::whiteColor());
        content->addSubview(name);
        auto *comment = new KitLabel;
        comment->setTag(4);
        comment->setFont(KitFont::systemFont(s + 9));
        comment->setTextColor(PaletteColor::darkGrayColor());
        comment->setHighlightedTextColor(PaletteColor::whiteColor());
        content->addSubview(comment);
    }
    // The parts are found by the tags given at creation. The tags and view types must match those
    // above, or the lookup gives null and the calls below fail.
    KitView *content = cell->contentView();
    auto *name = qobject_cast<KitLabel *>(content->viewWithTag(3));
    auto *comment = qobject_cast<KitLabel *>(content->viewWithTag(4));
    auto *groups = qobject_cast<KitLabel *>(content->viewWithTag(2));
    KitView *bar = content->viewWithTag(12);
    // The colour mark is 8 wide at size 1, 11 at size 4 and 12 from size 5. Its left edge moves
    // along with that, so the gap to the right edge stays 4 at every size.
    const double barSize = s >= 5 ? 12 : 7 + s;
    bar->setFrame(QRectF(width - (11 + std::min(s, 5)), s < 5 ? 1 : 2, barSize, barSize));
    bar->setBackgroundColor(sourceColour(person.source));
    // With a comment the name moves up by 3 to leave room below: at size 4 its frame is 35 high.
    // Without one it takes the whole height of 37.
    if (hasComment)
        name->setFrame(QRectF(textX, -3, nameW, std::floor(5.5 * std::floor(s / 2.0)) + 8 + nameFont));
    else
        name->setFrame(QRectF(textX, 0, nameW, h));
    name->setText(person.name);
    comment->setFrame(QRectF(textX, std::floor(s / 4.0) - 1 + nameFont, nameW,
                             s + 13 + std::floor(4.5 * std::floor(s / 2.0))));
    // Set even when empty, and the hidden state is set both ways, so a reused cell shows nothing
    // of its previous row.
    comment->setText(person.comment);
    comment->setHidden(!hasComment);
    // Ends short of the colour mark: at width 320 the frame runs from 80 to 302, while the mark
    // starts at 304 or further right.
    groups->setFrame(QRectF(textX + 70, 0, nameW - 72, std::ceil(s / 2.0) + 12));
    groups->setText(person.groups);
    return cell;
}
