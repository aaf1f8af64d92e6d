#pragma once

#include "list/ShownList.h"

#include <QCollator>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// The full lettered list of the contact list: sections with their keys,
// each holding, in display order, the positions of its records in the
// loaded record list. Section 0 ("nf") always exists; it holds the
// not-found recipients of a mailing review and is empty otherwise.
//
// Positions, not records, are stored, so the full list, the shown list and
// a filter's work copy are cheap to copy and never duplicate a record. A
// row number within a section is its index in the section's list.
class LetteredIndex
{
public:
    static inline const QString notFoundKey = QStringLiteral("nf");

    struct Section
    {
        QString key;
        QList<qint32> positions;

        bool operator==(const Section &) const = default;
    };

    // Only the empty section 0.
    LetteredIndex();

    // The full list from positions already in list order: a section opens
    // whenever an entry's key differs from the key of the entry before it.
    // keyOf gives the section key of a position, one code point. A set
    // cancel flag stops taking entries (the caller then discards the result).
    static LetteredIndex build(const QList<qint32> &sortedPositions, const std::function<char32_t(qint32)> &keyOf,
                               const std::atomic<bool> *cancel = nullptr);

    const QList<Section> &sections() const { return m_sections; }
    qsizetype sectionCount() const { return m_sections.size(); }
    qsizetype rowCount(qsizetype section) const;
    QString keyOf(qsizetype section) const;
    // The position stored at a row; -1 outside the list.
    qint32 positionAt(qsizetype section, qsizetype row) const;
    // Every row of every section: the shown list of an unfiltered list.
    ShownList everything() const;

    // The row number within the full-list section of shown row r of shown
    // section k; -1 when either lies outside the shown list or the row is
    // not a row of that section any more.
    qint64 rowInAllForSection(const ShownList &shown, qsizetype k, qsizetype r) const;

    // Inserts a position at its sorted place: into the section of its key
    // (after every row whose sort name is not greater), or as a new section
    // before the first greater key, or at the end. sortNameOf gives the
    // sort names of the positions already listed.
    struct Place
    {
        qsizetype section = -1;
        qsizetype row = -1;
        bool newSection = false;
    };
    Place insert(qint32 position, const QString &sortName, const std::function<QString(qint32)> &sortNameOf,
                 const QCollator &collator);
    // Removes one row; a section left without rows goes (answers true),
    // except section 0, which stays empty.
    bool removeRow(qsizetype section, qsizetype row);

    // A shown list made before an insertion or removal, brought in line
    // with the full list after it, so that every shown row still designates
    // the record it did (an inserted row is not shown until a filter runs).
    static void followInsertion(ShownList &shown, const Place &place);
    static void followRemoval(ShownList &shown, qsizetype section, qsizetype row, bool sectionRemoved);
    // The not-found recipients of a mailing review, in their order.
    void setNotFoundPositions(const QList<qint32> &positions);

private:
    QList<Section> m_sections;
};
