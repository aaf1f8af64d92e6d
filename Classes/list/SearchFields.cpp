/*
 * Folds the searched texts of contacts ahead of time and answers whether typed words occur in
 * them. ofAll splits the records over parallel ranges and cuts each range into blocks, and ofRange
 * folds one block into a single string and gives each record its part. matches then takes the
 * folded words one by one and lets occurs look through the fields that the options enable.
 */
#include "list/SearchFields.h"

#include "contacts/FoldedText.h"
#include "contacts/ParallelLoop.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchTerms.h"
#include "list/PackedTexts.h"

#include <algorithm>
#include <vector>

namespace {

// Records whose fields share a block when all are folded anew: a few large
// blocks rather than one per contact, and a cancel is seen soon.
constexpr qsizetype recordsPerBlock = 256;

} // namespace

SearchFields SearchFields::of(const PersonObj &person, const NameDisplaySettings &settings)
{
    SearchFields fields;
    ofRange(&person, 1, settings, &fields);
    return fields;
}

void SearchFields::ofRange(const PersonObj *persons, qsizetype count, const NameDisplaySettings &settings,
                           SearchFields *out)
{
    QString block;
    // Where each record begins in the block. The parts are cut in a second pass, because the block
    // still grows during the first.
    std::vector<qsizetype> starts(std::size_t(count), 0);
    for (qsizetype i = 0; i < count; ++i) {
        const PersonObj &person = persons[i];
        const NameObj &names = person.names();
        // This order must stay that of the Field enum: text() finds a field by its index alone.
        const std::array<QString, fieldCount> texts = {
            person.displayName(settings), person.searchPhone(), person.valueMail(), names.department(),
            names.company(),              person.address(),     person.notes(),
        };
        const qsizetype start = block.size();
        starts[std::size_t(i)] = start;
        SearchFields &fields = out[i];
        fields.m_ends[0] = 0;
        for (std::size_t f = 0; f < texts.size(); ++f) {
            FoldedText::appendFolded(texts[f], block);
            // Ends count from the record's own start, not the block's: a folded name of 4
            // characters and a phone of 6 give 0, 4, 10.
            fields.m_ends[f + 1] = qint32(block.size() - start);
        }
        // Each part ends as a string of its own does.
        block.append(QChar(0));
    }
    // Trimmed before the parts are taken, since squeezing may move the characters.
    block.squeeze();
    for (qsizetype i = 0; i < count; ++i)
        out[i].m_texts = PackedTexts::partOf(block, starts[std::size_t(i)], out[i].m_ends[fieldCount]);
}

QList<SearchFields> SearchFields::ofAll(const QList<PersonObj> &persons, const NameDisplaySettings &settings,
                                        const std::atomic<bool> *cancel)
{
    QList<SearchFields> all(persons.size());
    // Detached once here; the ranges then write their own elements only.
    SearchFields *out = all.data();
    const PersonObj *records = persons.constData();
    ParallelLoop::run(std::size_t(persons.size()), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; i += std::size_t(recordsPerBlock)) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            // The last block takes the rest: a range of 600 records gives 256, 256 and 88.
            const qsizetype count = qsizetype(std::min(to - i, std::size_t(recordsPerBlock)));
            ofRange(records + i, count, settings, out + i);
        }
    });
    return all;
}

bool SearchFields::occurs(const QString &foldedWord, const Options &options) const
{
    const auto in = [this, &foldedWord](Field field) { return text(field).contains(foldedWord); };
    // The phones option also covers mail, and departments also covers the company.
    return (options.names && in(name)) || (options.phones && (in(mail) || in(phone)))
           || (options.departments && (in(department) || in(company))) || (options.postal && in(address))
           || (options.notes && in(notes));
}

bool SearchFields::matches(const SearchTerms &terms, const Options &options) const
{
    if (terms.foldedWords().isEmpty())
        return terms.isWordList();
    // Different words may be found in different fields, one in the name and another in the
    // address.
    for (const QString &word : terms.foldedWords()) {
        if (!occurs(word, options))
            return false;
    }
    return true;
}
