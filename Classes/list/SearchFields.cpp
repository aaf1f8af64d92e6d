#include "list/SearchFields.h"

#include "contacts/FoldedText.h"
#include "contacts/ParallelLoop.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchTerms.h"

namespace {

// Most texts are folded already (lower-case ASCII digits, addresses); they
// then share the record's text instead of holding a second copy.
QString folded(const QString &text)
{
    QString result = FoldedText::fold(text);
    return result == text ? text : result;
}

} // namespace

SearchFields SearchFields::of(const PersonObj &person, const NameDisplaySettings &settings)
{
    SearchFields fields;
    fields.name = folded(person.displayName(settings));
    fields.phone = folded(person.searchPhone());
    fields.mail = folded(person.valueMail());
    fields.department = folded(person.names().department());
    fields.company = folded(person.names().company());
    fields.address = folded(person.address());
    fields.notes = folded(person.notes());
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
    return (options.names && name.contains(foldedWord))
           || (options.phones && (mail.contains(foldedWord) || phone.contains(foldedWord)))
           || (options.departments && (department.contains(foldedWord) || company.contains(foldedWord)))
           || (options.postal && address.contains(foldedWord)) || (options.notes && notes.contains(foldedWord));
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
