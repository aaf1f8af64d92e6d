/*
 * Keeps record positions grouped into keyed sections and addresses them by section and row number.
 * A ShownList holds those numbers rather than positions, so it goes stale when the full list
 * changes: after insert() or removeRow() the same change has to be applied to it with
 * followInsertion() or followRemoval(). Lookups outside the list answer -1, 0 or an empty key
 * instead of failing.
 */
#include "list/LetteredIndex.h"

#include "list/SectionKeys.h"

LetteredIndex::LetteredIndex()
{
    m_sections.append(Section{notFoundKey, {}});
}

LetteredIndex LetteredIndex::build(const QList<qint32> &sortedPositions, const std::function<char32_t(qint32)> &keyOf,
                                   const std::atomic<bool> *cancel)
{
    // The constructor has already put section 0 in place, so the first lettered section becomes
    // number 1.
    LetteredIndex index;
    Section open;
    char32_t openKey = 0;
    bool hasOpen = false;
    for (qint32 position : sortedPositions) {
        const char32_t key = keyOf(position);
        // Neighbours alone are compared: keys A, A, B, A give the sections A, B and a second A.
        // hasOpen, not the value of openKey, tells whether a section is open.
        if (!hasOpen || key != openKey) {
            if (hasOpen)
                index.m_sections.append(std::move(open));
            open = Section{QString::fromUcs4(&key, 1), {}};
            openKey = key;
            hasOpen = true;
        }
        open.positions.append(position);
        // The flag is a plain stop signal that carries no other data, so relaxed order is enough.
        // The section open at that moment is still appended below.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
    }
    if (hasOpen)
        index.m_sections.append(std::move(open));
    return index;
}

qsizetype LetteredIndex::rowCount(qsizetype section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).positions.size() : 0;
}

QString LetteredIndex::keyOf(qsizetype section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).key : QString();
}

qint32 LetteredIndex::positionAt(qsizetype section, qsizetype row) const
{
    if (section < 0 || section >= m_sections.size())
        return -1;
    const QList<qint32> &positions = m_sections.at(section).positions;
    return row >= 0 && row < positions.size() ? positions.at(row) : -1;
}

ShownList LetteredIndex::everything() const
{
    // Empty sections get an entry too, section 0 included; leaving them out is up to the filter.
    ShownList shown;
    shown.reserve(m_sections.size());
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        ShownSection section;
        section.section = qint32(s);
        const qsizetype rows = m_sections.at(s).positions.size();
        section.rows.resize(rows);
        for (qsizetype r = 0; r < rows; ++r)
            section.rows[r] = qint32(r);
        shown.append(std::move(section));
    }
    return shown;
}

qint64 LetteredIndex::rowInAllForSection(const ShownList &shown, qsizetype k, qsizetype r) const
{
    if (k < 0 || k >= shown.size())
        return -1;
    const ShownSection &section = shown.at(k);
    if (r < 0 || r >= section.rows.size())
        return -1;
    const qint32 row = section.rows.at(r);
    // The shown row may date from before a removal, so it is checked against the section's present
    // length.
    return row < rowCount(section.section) ? row : -1;
}

LetteredIndex::Place LetteredIndex::insert(qint32 position, const QString &sortName,
                                           const std::function<QString(qint32)> &sortNameOf, const QCollator &collator)
{
    // Keys compare by the same collation as the sort, so a key the locale
    // orders apart (a second "A" after "Z") is found where the build put it.
    const QString key = SectionKeys::currentKeyFromSortName(sortName);
    // Starting at 1 keeps the key of section 0 out of the comparison, so a contact can never land
    // among the not-found recipients.
    qsizetype s = 1;
    for (; s < m_sections.size(); ++s) {
        const int order = collator.compare(key, m_sections.at(s).key);
        if (order < 0)
            break;
        if (order == 0) {
            QList<qint32> &positions = m_sections[s].positions;
            qsizetype r = 0;
            // Equal names are passed over, so the new row goes after them: inserting Adam into
            // Abel, Adam, Avery gives row 2. This relies on the rows being sorted by the same
            // collator.
            while (r < positions.size() && collator.compare(sortNameOf(positions.at(r)), sortName) <= 0)
                ++r;
            positions.insert(r, position);
            return Place{s, r, false};
        }
    }
    // Here s is the first section with a greater key, or the end. With nf, A, C and the new key B,
    // s is 2 and C moves to 3.
    m_sections.insert(s, Section{key, {position}});
    return Place{s, 0, true};
}

void LetteredIndex::followInsertion(ShownList &shown, const Place &place)
{
    for (ShownSection &section : shown) {
        if (place.newSection) {
            // The section that had the number of the new one has itself moved up, hence the
            // comparison includes equality.
            if (section.section >= place.section)
                ++section.section;
        } else if (section.section == place.section) {
            // Shown rows 0, 1, 2 with an insertion at row 1 become 0, 2, 3; the missing 1 is the
            // new row.
            for (qint32 &row : section.rows)
                if (row >= place.row)
                    ++row;
        }
    }
}

// Expects the section and row as they were before the removal, and the answer of removeRow() as
// sectionRemoved.
void LetteredIndex::followRemoval(ShownList &shown, qsizetype section, qsizetype row, bool sectionRemoved)
{
    // Going backwards lets removeAt(k) drop an entry without moving those still to be visited.
    for (qsizetype k = shown.size() - 1; k >= 0; --k) {
        ShownSection &entry = shown[k];
        if (sectionRemoved) {
            if (entry.section == section)
                shown.removeAt(k);
            else if (entry.section > section)
                --entry.section;
            continue;
        }
        if (entry.section != section)
            continue;
        // The removed row has to go before the others move down: removing 2 from 0, 2, 3 leaves 0,
        // 2. In the opposite order the old 3 would become 2 and be deleted as well.
        entry.rows.removeAll(qint32(row));
        for (qint32 &shownRow : entry.rows)
            if (shownRow > row)
                --shownRow;
        // The shown entry goes once its last shown row is gone, even if the full section still has
        // rows that a filter hides.
        if (entry.rows.isEmpty() && section > 0)
            shown.removeAt(k);
    }
}

bool LetteredIndex::removeRow(qsizetype section, qsizetype row)
{
    if (section < 0 || section >= m_sections.size())
        return false;
    QList<qint32> &positions = m_sections[section].positions;
    if (row < 0 || row >= positions.size())
        return false;
    // Positions stored in other rows are not renumbered; they stay right as long as the records
    // keep their places in the record list.
    positions.removeAt(row);
    // Section 0 stays, empty, as every full list has it.
    if (positions.isEmpty() && section > 0) {
        m_sections.removeAt(section);
        return true;
    }
    return false;
}

void LetteredIndex::setNotFoundPositions(const QList<qint32> &positions)
{
    // Section 0 can be indexed without a check because the constructor creates it and removeRow()
    // never deletes it.
    m_sections[0].positions = positions;
}
