/*
 * Turns a person and the list's context into the plain values one row shows, then answers
 * questions about the switch, the reuse key and the selection color from them.
 * ContactRowValues::of gathers the search hits first, then fills the rest along one of two paths,
 * mailing review or ordinary list. The field assign carries a different meaning on each path:
 * group membership in the ordinary list, recipient state in a review. The later methods therefore
 * need the same context that the values were made with.
 */
#include "list/ContactRowValues.h"

#include "contacts/ContainerObj.h"
#include "contacts/PersonFields.h"
#include "contacts/PersonObj.h"
#include "contacts/SearchMatching.h"
#include "contacts/SearchTerms.h"
#include "core/StoredFormats.h"
#include "core/TextUtils.h"
#include "core/GlobalLoc.h"
#include "list/ListFilter.h"
#include "mailing/MailingAonObj.h"
#include "mailing/MailingObj.h"

namespace {

// A value of statePerson. It is a different scale from the 9 that reviewState returns, although
// the numbers are equal.
constexpr qint64 notFoundState = 9;

SearchTerms termsOf(const QString &text, bool exact)
{
    // When the text yields no words, the whole text is handed on as it is.
    const QStringList words = ListFilter::wordList(text, exact);
    return words.isEmpty() ? SearchTerms(text) : SearchTerms(words);
}

// 1 person and addresses by hand, 2 person by hand, 3 addresses by hand.
qint64 manuallyOf(const MailingObj &mailing)
{
    const bool person = mailing.determPerson() == 1;
    // Both 1 and 2 count as addresses by hand, so determPerson 1 with determAoN 2 gives 1 in all.
    const bool addresses = mailing.determAoN() == 1 || mailing.determAoN() == 2;
    if (person && addresses)
        return 1;
    if (person)
        return 2;
    return addresses ? 3 : 0;
}

// Gives 0 without a mailing or with statePerson 0, 1 or 2 for a usable recipient and 9 or 8 for an
// unusable one, the second of each pair when selected. A single address entry whose state is not 1
// makes the recipient unusable: entry states 1, 1, 3 on a selected row give 8.
qint64 reviewState(const PersonObj &person, bool selected)
{
    const std::shared_ptr<MailingObj> mailing = person.mailing();
    if (!mailing || mailing->statePerson() == 0)
        return 0;
    // A recipient without any address is not ready either: the footer
    // counts it among those without a usable address.
    bool unusable = mailing->statePerson() == notFoundState || mailing->arrayAoN().isEmpty();
    for (const MailingAonObj &entry : mailing->arrayAoN())
        unusable = unusable || entry.state() != 1;
    if (unusable)
        return selected ? 8 : 9;
    return selected ? 2 : 1;
}

} // namespace

ContactRowValues ContactRowValues::of(const PersonObj &person, qint64 allSection, qint64 allRow, bool selected,
                                      const Context &context)
{
    ContactRowValues values;
    values.text = person.displayName(context.names);
    values.source = person.containerId();
    values.contactType = person.contactType();
    values.allSection = allSection;
    values.allRow = allRow;
    // Without the check for an empty id, a person lacking one would match an empty
    // displayingPerson and be marked as current.
    values.isCurrent = !person.personId().isEmpty()
                       && (context.personContentMode == 0 || context.personContentMode == 2)
                       && context.displayingPerson == person.personId();

    const QString hits = context.searchString.isEmpty() ? QString() : searchComment(person, context);
    values.commentText = hits;

    const bool localTarget = context.sourceOfAssign == ContainerObj::vdContainerId;
    values.ssGrouping = context.containerTakesGroups || (context.assignMode && localTarget);
    // Groups the person already has are shown even when the container takes none. If neither
    // holds, both fields keep their initial values.
    if (context.containerTakesGroups || !person.arrayGroups().isEmpty()) {
        values.groups = person.arrayGroups().size();
        values.groupNames = person.namesOfGroups();
    }

    if (context.mailingReview) {
        if (const std::shared_ptr<MailingObj> mailing = person.mailing())
            values.manually = manuallyOf(*mailing);
        values.assign = reviewState(person, selected);
        values.hasPhoneMail =
            context.mailingType == 1 ? !person.valuePhone().isEmpty() : !person.valueMail().isEmpty();
        values.commentText = recipientComment(person, values.assign, hits, context);
        // Reads manually, so it has to come after that is set. Outside section 0, only recipients
        // determined by hand in some way get style 3.
        values.editingStyle = allSection == 0 ? 1 : (values.manually > 0 ? 3 : 0);
    } else {
        // With the local container as target, a person from any container qualifies; otherwise the
        // containers must match. The check for an empty source keeps a person with an empty
        // container id from matching. Outside the target assign is left alone, and switchShown
        // hides the switch when it is -1.
        const bool inTarget = localTarget || (!context.sourceOfAssign.isEmpty() && person.containerId() == context.sourceOfAssign);
        if (inTarget) {
            values.assign = 0;
            for (const AssignedObj &group : person.arrayGroups())
                if (group.groupId() == context.groupToAssignId)
                    values.assign = 1;
        }
        values.editingStyle = context.switchMode ? 0 : 1;
    }

    values.showColor = context.showColor;
    values.color = context.color;
    values.sourceIcon = context.sourceIcon;
    return values;
}

// Collects one piece for each enabled search option that has a hit, in the order phones,
// departments, postal, notes. Options without a hit leave no empty piece between the commas.
QString ContactRowValues::searchComment(const PersonObj &person, const Context &context)
{
    const SearchTerms terms = termsOf(context.searchString, context.searchExact);
    QStringList hits;
    if (context.options.phones) {
        const QString found = SearchMatching::foundPhoneMailForObject(person, terms);
        if (!found.isEmpty())
            hits.append(found);
    }
    if (context.options.departments) {
        const QString department = person.names().department();
        const QString company = person.names().company();
        // Both fields are tested as one string, and the comment then shows them together,
        // whichever of them held the hit.
        if (SearchMatching::found(department + StoredFormats::listSeparator + company, terms)) {
            const QString joined = PersonFields::buildDepart(department, company);
            if (!joined.isEmpty())
                hits.append(joined);
        }
    }
    if (context.options.postal)
        if (const std::optional<QString> snippet = SearchMatching::stringFound(person.address(), terms))
            hits.append(*snippet);
    if (context.options.notes)
        if (const std::optional<QString> snippet = SearchMatching::stringFound(person.notes(), terms))
            hits.append(*snippet);
    return hits.join(QStringLiteral(", "));
}

// Lists a recipient's addresses, falling back to the search hits when there is no mailing, the
// state is neither 1 nor not found, or no plain address is left to show. With Cc active, two plain
// entries and one copy read as "L1, V1 + L2, V2 / cc: L3, V3", with the word for cc localized.
QString ContactRowValues::recipientComment(const PersonObj &person, qint64 state, const QString &hits,
                                           const Context &context)
{
    const std::shared_ptr<MailingObj> mailing = person.mailing();
    if (!mailing)
        return hits;
    const qint64 recipientState = mailing->statePerson();
    if (recipientState != 1 && recipientState != notFoundState)
        return hits;
    const bool automatic = mailing->determAoN() == 0;
    // A search in phones or departments keeps the three lists empty, so the hits become the
    // comment. A search only in postal or notes does not, and there the addresses win over the
    // hits.
    const bool searching = !context.searchString.isEmpty() && (context.options.phones || context.options.departments);
    QStringList to;
    QStringList cc;
    QStringList bcc;
    for (const MailingAonObj &entry : mailing->arrayAoN()) {
        if (searching)
            break;
        // Unusable entries are dropped only when the addresses were determined automatically.
        // Those chosen by hand, or belonging to a person not found, stay visible so that the user
        // sees what is wrong.
        if (entry.state() != 1 && automatic && recipientState != notFoundState)
            continue;
        const QString shown = QStringLiteral("%1, %2").arg(TextUtils::textLabel(entry.label()), entry.value());
        // When Cc and Bcc are not active, the send type is ignored and the entry is listed with
        // the plain ones.
        if (context.activeCcBcc && entry.sendType() == 2)
            cc.append(shown);
        else if (context.activeCcBcc && entry.sendType() == 3)
            bcc.append(shown);
        else
            to.append(shown);
    }
    Q_UNUSED(state)
    const QString plus = QStringLiteral(" + ");
    QString comment = to.isEmpty() ? hits : to.join(plus);
    if (!cc.isEmpty())
        comment += QStringLiteral(" / ") + QStringLiteral("%1: %2").arg(GlobalLoc::localized(QStringLiteral("person-cc")), cc.join(plus));
    if (!bcc.isEmpty()) {
        // A result equal to its own key counts as a missing text, and the longer word is used
        // instead.
        const QString word = GlobalLoc::localized(QStringLiteral("person-bcc-short")) != QLatin1String("person-bcc-short")
                                 ? GlobalLoc::localized(QStringLiteral("person-bcc-short"))
                                 : GlobalLoc::localized(QStringLiteral("person-bcc"));
        comment += QStringLiteral(" / ") + QStringLiteral("%1: %2").arg(word, bcc.join(plus));
    }
    return comment;
}

bool ContactRowValues::switchShown(const Context &context) const
{
    if (!context.switchMode)
        return false;
    // When assigning outside a review, a row needs a known membership, where 0 counts as known,
    // and a source that takes groups. Otherwise switch mode shows the switch on each row.
    if (context.assignMode && !context.mailingReview)
        return assign != -1 && ssGrouping;
    return true;
}

QString ContactRowValues::reuseIdentifier(const Context &context) const
{
    // Packs what shapes the cell into one key, so a value that changes the layout must be part of
    // it. The comment enters only as present or not, its text does not. A row with square photos,
    // a comment, step 5, two groups and assign 1 starts with "p1r0c1m0w0h0s5g2a1".
    QString identifier = QStringLiteral("p%1r%2c%3m%4w%5h%6s%7g%8a%9")
                             .arg(context.photos)
                             .arg(context.roundedPhotos)
                             .arg(!commentText.isEmpty())
                             .arg(context.mailingReview)
                             .arg(context.switchMode)
                             .arg(hasPhoneMail)
                             .arg(context.s)
                             .arg(groups)
                             .arg(assign);
    identifier += QStringLiteral("u%1k%2t%3d%4|").arg(manually).arg(ssGrouping).arg(contactType).arg(context.dark)
                  + source;
    // The position makes the key unique to the row, so rows with switches do not share one.
    if (context.switchMode)
        identifier += QStringLiteral("|%1-%2").arg(allSection).arg(allRow);
    if (isCurrent)
        identifier += QStringLiteral("-current");
    return identifier;
}

bool ContactRowValues::hasStateSelectionColor(const Context &context) const
{
    // 1 also means group membership in the ordinary list, hence the review check. 8 and 9 come
    // only from reviewState and need none.
    return (context.mailingReview && (assign == 1 || assign == 2)) || assign == 8 || assign == 9;
}

std::array<double, 4> ContactRowValues::stateSelectionColor(bool dark) const
{
    // Any assign other than 8 or 9, even 0, gets the second pair of colors, so the result means
    // something only when hasStateSelectionColor is true.
    if (assign == 8 || assign == 9)
        return dark ? std::array<double, 4>{0.894, 0.3373, 0.3373, 1} : std::array<double, 4>{1.0, 0.4274, 0.4274, 1};
    return dark ? std::array<double, 4>{0.2902, 0.4431, 0.8941, 1} : std::array<double, 4>{0.498, 0.6471, 1.0, 1};
}
