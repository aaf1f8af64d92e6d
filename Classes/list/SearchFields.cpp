#include "list/SearchFields.h"

#include "contacts/FoldedText.h"
#include "contacts/ParallelLoop.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchTerms.h"

SearchFields SearchFields::of(const PersonObj &person, const NameDisplaySettings &settings)
{
    const NameObj &names = person.names();
    const std::array<QString, fieldCount> texts = {
        person.displayName(settings), person.searchPhone(), person.valueMail(), names.department(),
        names.company(),              person.address(),     person.notes(),
    };
    qsizetype room = 0;
    for (const QString &text : texts)
        room += text.size();
    SearchFields fields;
    // Folding seldom makes a text longer; when it does the block grows.
    fields.m_texts.reserve(room);
    for (std::size_t f = 0; f < texts.size(); ++f) {
        FoldedText::appendFolded(texts[f], fields.m_texts);
        fields.m_ends[f + 1] = qint32(fields.m_texts.size());
    }
    fields.m_texts.squeeze();
    return fields;
}

QList<SearchFields> SearchFields::ofAll(const QList<PersonObj> &persons, const NameDisplaySettings &settings,
                                        const std::atomic<bool> *cancel)
{
    QList<SearchFields> all(persons.size());
    // Detached once here; the ranges then write their own elements only.
    SearchFields *out = all.data();
    ParallelLoop::run(std::size_t(persons.size()), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            out[i] = of(persons.at(qsizetype(i)), settings);
        }
    });
    return all;
}

bool SearchFields::occurs(const QString &foldedWord, const Options &options) const
{
    const auto in = [this, &foldedWord](Field field) { return text(field).contains(foldedWord); };
    return (options.names && in(name)) || (options.phones && (in(mail) || in(phone)))
           || (options.departments && (in(department) || in(company))) || (options.postal && in(address))
           || (options.notes && in(notes));
}

bool SearchFields::matches(const SearchTerms &terms, const Options &options) const
{
    if (terms.foldedWords().isEmpty())
        return terms.isWordList();
    for (const QString &word : terms.foldedWords()) {
        if (!occurs(word, options))
            return false;
    }
    return true;
}
