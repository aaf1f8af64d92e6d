/*
 * Walks a list of shown rows section by section, resolves each row to a record position through
 * the full list and lets judge() decide whether it stays. The kept rows form a new shown list and
 * the verdicts feed the counters; the input is not changed. A narrowing run needs the start list
 * and the counters of the same earlier run, both matching the full list. The caller has to check
 * the outcome first, since a run that ends early returns a partial list.
 */
#include "list/ListFilter.h"

#include "contacts/ContainerObj.h"
#include "contacts/ContainersModel.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchTerms.h"
#include "core/StoredFormats.h"

namespace {

constexpr qint64 unifiedEntryType = 1;
constexpr qint64 individualCardType = 2;

} // namespace

// What a run works out once before it walks the rows.
struct ListFilter::Run
{
    // Unset when the search text is empty; judge() then keeps every row that passes the other
    // tests.
    std::optional<SearchTerms> terms;
    qint64 wrongType = individualCardType;
};

QStringList ListFilter::wordList(const QString &searchString, bool searchExact)
{
    if (searchString.size() < 2 || searchExact)
        return {};
    // Empty parts are kept, so "anna " counts as two parts, while "anna" gives no list and is
    // searched as a whole.
    const QStringList parts = searchString.split(QLatin1Char(' '));
    return parts.size() > 1 ? parts : QStringList();
}

const PersonObj *ListFilter::record(const QList<PersonObj> &persons, const QList<PersonObj> &notFoundPersons,
                                    bool mailingMode, qsizetype section, qint32 position)
{
    // The same position means different records in the two lists, so the section has to come along
    // with it.
    const QList<PersonObj> &list = mailingMode && section == 0 ? notFoundPersons : persons;
    if (position < 0 || position >= list.size())
        return nullptr;
    const PersonObj &person = list.at(position);
    // An empty container identifier alone does not rule a record out; with the index -1 it is
    // still returned.
    if (person.containerId().isEmpty() && person.containerInd() != -1)
        return nullptr;
    return &person;
}

// The first failing test decides, so the order shapes the counters: a row of the wrong type that
// is also in a hidden group counts as wrong type and does not set groupFilteringExists.
ListFilter::Verdict ListFilter::judge(const Run &run, const Input &input, qsizetype section, qint32 position)
{
    const Settings &settings = input.settings;
    const PersonObj *person = record(input.persons, input.notFoundPersons, settings.mailingMode, section, position);
    // A row without a record shows nothing; it is not kept.
    if (!person)
        return Verdict::NoMatch;
    // Outside a review the category keeps this value, so the check for dropping the review's group
    // filter cannot apply there.
    QString category = notInReviewCategory;
    if (settings.mailingMode) {
        // Categories are looked up by position in the list that belongs to the section; the
        // callback is asked when the list has no entry for that position.
        const QStringList &taken = section == 0 ? input.notFoundCategories : input.categories;
        if (position >= 0 && position < taken.size())
            category = taken.at(position);
        else if (input.mailingCategory)
            category = input.mailingCategory(person);
    }
    if (person->contactType() == run.wrongType)
        return Verdict::WrongType;

    bool groupFails = false;
    // Combined groups take precedence: while any are set, the hidden groups are not consulted.
    // Inverting swaps the result, so a member of the combined groups is then the one that fails.
    if (!settings.combinedGroups.isEmpty()) {
        const bool member = ContainersModel::isInCombined(settings.combinedGroups, person->arrayGroups());
        groupFails = settings.inverted ? member : !member;
    } else if (!settings.hiddenGroups.isEmpty() && input.model) {
        const bool onlyHidden = input.model->isOnlyInHidden(*person, settings.hiddenSources, settings.hiddenGroups);
        groupFails = settings.inverted ? !onlyHidden : onlyHidden;
    }
    if (groupFails) {
        // One such recipient is enough to end the whole run, because the caller will repeat it
        // without the group filter.
        if (settings.firstSearchMailing && category != notInReviewCategory)
            return Verdict::DropReviewFilter;
        return Verdict::GroupFiltered;
    }

    if (settings.mailingMode && StoredFormats::entryExistsInList(category, settings.hiddenMailing,
                                                                 StoredFormats::listSeparator))
        return Verdict::MailingFiltered;
    if (!run.terms)
        return Verdict::Keep;
    // The search fields run parallel to the record lists. A record without fields at its position
    // cannot match a search, but it is kept when there is no search text.
    const QList<SearchFields> &fields = settings.mailingMode && section == 0 ? input.notFoundFields : input.fields;
    if (position >= fields.size())
        return Verdict::NoMatch;
    return fields.at(position).matches(*run.terms, settings.options) ? Verdict::Keep : Verdict::NoMatch;
}

ListFilter::Result ListFilter::run(const Input &input, const std::atomic<bool> *cancel)
{
    const Settings &settings = input.settings;
    Run run;
    if (!input.searchString.isEmpty()) {
        const QStringList words = wordList(input.searchString, settings.searchExact);
        run.terms.emplace(words.isEmpty() ? SearchTerms(input.searchString) : SearchTerms(words));
    }
    // Each run rejects exactly one of the two types: individual cards normally, unified entries
    // while assigning within a source other than vdContainerId.
    if (settings.assignMode && !settings.mailingMode && settings.sourceOfAssign != ContainerObj::vdContainerId)
        run.wrongType = unifiedEntryType;

    Result result;
    // A narrowing run continues the earlier counts: with 100 entries and 60 removed, dropping 10
    // of the 40 shown gives 70 removed and 30 shown. The total is therefore added up in runs from
    // the full list alone.
    result.counters = input.fromFull ? Counters{} : input.counters;
    Counters &counters = result.counters;
    const ShownList start = input.fromFull ? input.full.everything() : input.start;
    result.shown.reserve(start.size());

    for (const ShownSection &section : start) {
        // The flag is read once per section, so a section already begun is finished before the run
        // stops.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.outcome = Outcome::Stopped;
            return result;
        }
        // Outside a review, the rows of section 0 do not enter the total.
        const bool counted = section.section != 0 || settings.mailingMode;
        if (input.fromFull && counted)
            counters.entriesTotal += section.rows.size();

        ShownSection kept;
        kept.section = section.section;
        kept.rows.reserve(section.rows.size());
        for (qint32 row : section.rows) {
            // Start rows are row numbers within the full section, not record positions, and have
            // to be translated before judging.
            const qint32 position = input.full.positionAt(section.section, row);
            switch (judge(run, input, section.section, position)) {
            case Verdict::Keep:
                kept.rows.append(row);
                break;
            case Verdict::WrongType:
                ++counters.entriedWrongCt;
                break;
            case Verdict::GroupFiltered:
                counters.groupFilteringExists = true;
                break;
            case Verdict::MailingFiltered:
                counters.mailingFilteringExists = true;
                break;
            case Verdict::NoMatch:
                break;
            case Verdict::DropReviewFilter:
                result.outcome = Outcome::DropReviewGroupFilter;
                return result;
            }
        }
        const qsizetype removed = section.rows.size() - kept.rows.size();
        if (removed > 0) {
            // Rows of the wrong type count here as well as in entriedWrongCt. Of 100 entries with
            // 20 of the wrong type and 30 filtered out, 50 are removed, so shown() gives 50 and
            // ofValid() 80.
            counters.entriesRemoved += removed;
            if (kept.rows.isEmpty())
                continue;
        } else if (section.section == 0 && (kept.rows.isEmpty() || !settings.mailingMode)) {
            // Section 0 is shown only in a review that has not-found recipients.
            continue;
        }
        result.shown.append(std::move(kept));
    }
    return result;
}
