/*
 * Writes an edited contact back into the vCard lines it was read from and leaves unchanged values
 * on their old lines. applyChanges() first reads each linked card into a CardState; single values
 * are compared with that snapshot, while applyList() rereads the current entries of each list.
 * List entries are followed by line tags, because insertions and removals shift line indexes. Once
 * all values are written, FN is rebuilt for cards whose name fields changed and the tags go back
 * to 0. The other entry points build new contact and group cards and edit a group's name and
 * members in place.
 */
#include "contactstore/ContactCardWriter.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/StoreLabels.h"
#include "contactstore/VCardText.h"

#include <optional>

namespace {

using Kind = StoreLabels::Kind;
using Context = ContactCardReader::Context;

// One card of the contact being written and what it held before.
struct CardState
{
    // Not owned: points at the caller's card, which is edited in place.
    VCard *card = nullptr;
    // Read once before any edit and never refreshed, so it keeps the old values even after the
    // card's lines have changed. It is read without photo bytes: only hasPhoto and the fingerprint
    // describe the photo.
    ContactCardReader::Result before;
    // Set by the writers of fields that feed the formatted name; applyChanges() then rebuilds FN
    // once, after all edits.
    bool namesChanged = false;
};

// Numbers the lines from 1, which leaves 0 for untagged lines. A tag stays with its line when
// others are inserted or removed, so it can be turned back into an index later.
void tagLines(VCard &card)
{
    for (qsizetype i = 0; i < card.lineCount(); ++i)
        card.line(i).setTag(static_cast<quint32>(i + 1));
}

// A new entry goes after the last entry of its kind and that entry's label
// lines, so that groups stay together.
qsizetype insertAfterLastOf(VCard &card, const QString &name, const VCardLine &line)
{
    // Stays -1 when the card has no such line; the new line then goes to the default place of
    // insertLine().
    qsizetype last = -1;
    const qsizetype end = card.endIndex();
    for (qsizetype i = 1; i < end; ++i) {
        if (card.line(i).name().compare(name, Qt::CaseInsensitive) == 0)
            last = i;
    }
    if (last < 0)
        return card.insertLine(-1, line);
    const QString group = card.line(last).group();
    // Only label lines that follow directly are skipped. With the last TEL at index 5 in group
    // item1 and its X-ABLabel at 6, the new line goes to index 7.
    qsizetype at = last + 1;
    while (!group.isEmpty() && at < end && card.line(at).isInGroup(group))
        ++at;
    return card.insertLine(at, line);
}

void removeAll(VCard &card, QLatin1StringView name)
{
    // The search starts again after each removal because the indexes behind the removed line have
    // moved.
    qsizetype i;
    while ((i = card.indexOf(name)) >= 0)
        card.removeLine(i);
}

bool isCompanion(const VCardLine &line)
{
    return line.is(QLatin1String("X-ABLABEL")) || line.is(QLatin1String("X-ABADR"));
}

// Removes a line and, when nothing else is left in its group, the group's
// label and country lines.
void removeEntryLine(VCard &card, qsizetype index)
{
    // Copied before the removal, since the line is gone when the rest of the group is examined.
    const QString group = card.line(index).group();
    card.removeLine(index);
    if (group.isEmpty())
        return;
    // A label may describe several lines of one group. As long as one line other than a label or
    // country line remains, the label must stay.
    for (const VCardLine &l : card.lines()) {
        if (l.isInGroup(group) && !isCompanion(l))
            return;
    }
    card.removeGroup(group);
}

// Label and country lines belong to a value only through a shared group name, so a line without a
// group gets a fresh one before it can have such a companion.
QString ensureGroup(VCard &card, qsizetype index)
{
    QString group = card.line(index).group();
    if (group.isEmpty()) {
        group = card.nextItemGroup();
        card.line(index).setGroup(group);
    }
    return group;
}

void setCompanion(VCard &card, qsizetype index, QLatin1StringView name, const QString &text)
{
    // Looked up before ensureGroup(), so clearing a companion never gives an ungrouped line a
    // group it doesn't need. Both the removal and the insertion below can shift indexes; callers
    // should find their line again by tag afterwards.
    const QString currentGroup = card.line(index).group();
    const qsizetype existing = card.indexInGroup(currentGroup, name);
    if (text.isEmpty()) {
        if (existing >= 0)
            card.removeLine(existing);
        return;
    }
    const QString group = ensureGroup(card, index);
    if (existing >= 0) {
        card.line(existing).setText(text, card.version());
        return;
    }
    VCardLine line(group, name.toString());
    line.setText(text, card.version());
    // The companion goes behind the lines of the same group that directly follow the value, so a
    // country line added after a label stands below that label.
    qsizetype at = index + 1;
    while (at < card.endIndex() && card.line(at).isInGroup(group))
        ++at;
    card.insertLine(at, line);
}

// --- labels --------------------------------------------------------------

struct ListKindInfo
{
    Kind labelKind;
    // Read by applyLabel() only when labelInProperty is set; it is the property name a relabelled
    // line ends up with.
    const char *genericProperty;
    // Dates and relations carry some labels in the property name itself
    // (ANNIVERSARY, RELATED;TYPE=spouse); a new label moves such a line to
    // the generic property.
    bool labelInProperty;
};

// Stores a label either as TYPE values on the line or as text in an X-ABLabel line of its group,
// never both. The line must already be in the card, since it is found by tag and may need a group.
void applyLabel(VCard &card, quint32 tag, const ListKindInfo &info, const QString &label)
{
    qsizetype index = card.indexOfTag(tag);
    if (index < 0)
        return;
    const int version = card.version();
    // An ANNIVERSARY line given another label becomes an X-ABDATE line. If it kept its name, the
    // property would go on stating the old label beside the new one.
    if (info.labelInProperty && !card.line(index).is(QLatin1String(info.genericProperty))) {
        VCardLine &line = card.line(index);
        line.setName(QString::fromLatin1(info.genericProperty));
        QList<VCardLine::Parameter> params = line.parameters();
        // A parameter without a name is a bare type, as vCard 2.1 writes it (TEL;HOME), so it goes
        // along with the TYPE parameters.
        params.removeIf([](const VCardLine::Parameter &p) {
            return p.name.isEmpty() || p.name.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0
                   || p.name.compare(QLatin1String("VALUE"), Qt::CaseInsensitive) == 0;
        });
        line.setParameters(params);
    }
    // Only the types that labelTypes() lists for this kind are taken off; other types on the line
    // stay.
    card.line(index).removeTypes(StoreLabels::labelTypes(info.labelKind));
    const QStringList types = StoreLabels::typesForLabel(info.labelKind, label);
    // An empty label, or one that types can express, needs no label line. An old X-ABLabel is
    // removed here because it would otherwise contradict the new types.
    if (label.isEmpty() || !types.isEmpty()) {
        card.line(index).addTypes(types, version);
        setCompanion(card, index, QLatin1String("X-ABLabel"), QString());
        return;
    }
    // No type fits, so the label is written as text. This can put the line into a new group.
    setCompanion(card, index, QLatin1String("X-ABLabel"), StoreLabels::textForLabel(label));
}

// --- values of each list ---------------------------------------------------

void setIsoCountry(VCard &card, quint32 tag, const QString &iso)
{
    // An empty code removes the X-ABADR line. The index is taken from the tag at this point
    // because the label step may have added or removed lines before.
    const qsizetype index = card.indexOfTag(tag);
    if (index >= 0)
        setCompanion(card, index, QLatin1String("X-ABADR"), iso);
}

// How a date value is spelled: with dashes (1975-03-12, --03-12) or without
// (19750312, --0312). None when the text is no date.
std::optional<bool> dateUsesDashes(const QString &value)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!VCardText::parseDate(value, &year, &month, &day))
        return std::nullopt;
    // The time part is cut off so that the dash of a zone offset does not count, and the leading
    // "--" is skipped because it only marks a missing year. "--03-12" leaves "03-12" and gives
    // true; "--0312" leaves "0312" and gives false.
    const QString date = value.trimmed().section(QLatin1Char('T'), 0, 0);
    return date.mid(date.startsWith(QLatin1String("--")) ? 2 : 0).contains(QLatin1Char('-'));
}

bool isDateLineToWrite(const VCardLine &line)
{
    // Birthdays, anniversaries and other dates are looked at together, so a new date can take its
    // form from any of them.
    static const char *const names[] = {"BDAY", "ANNIVERSARY", "X-ABDATE", "X-ANNIVERSARY", "DEATHDATE", "X-ALT-BDAY"};
    for (const char *name : names) {
        if (line.is(QLatin1String(name)))
            return true;
    }
    return false;
}

// The form the card spells its dates in: the line's own value first, else
// the first date of the card.
std::optional<bool> cardDateForm(const VCard &card, const VCardLine &line)
{
    // The value is read before it is overwritten, so an edited date keeps its own spelling even if
    // other dates in the card differ.
    const int version = card.version();
    if (const std::optional<bool> own = dateUsesDashes(line.text(version)))
        return own;
    for (const VCardLine &other : card.lines()) {
        if (isDateLineToWrite(other)) {
            if (const std::optional<bool> form = dateUsesDashes(other.text(version)))
                return form;
        }
    }
    return std::nullopt;
}

// vCard 4.0 allows the basic form only, so a date without year is --MMDD;
// a full date keeps the extended form where the card already uses it.
// Older versions keep whichever form the card uses, dashes when it has no
// date yet.
QString dateText(const VCard &card, const VCardLine &line, const DateComponents &date)
{
    const std::optional<bool> form = cardDateForm(card, line);
    // In a 4.0 card that holds 1975-03-12, a new date in 1980 becomes 1980-03-12, but without a
    // year it becomes --0312. In a 3.0 card without dates the same two become 1980-03-12 and
    // --03-12.
    const bool dashes = card.version() >= 40 ? date.hasYear() && form.value_or(false) : form.value_or(true);
    const QString month = QStringLiteral("%1").arg(date.month, 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1").arg(date.day, 2, 10, QLatin1Char('0'));
    const QString separator = dashes ? QStringLiteral("-") : QString();
    if (!date.hasYear())
        return QStringLiteral("--") + month + separator + day;
    return QStringLiteral("%1").arg(date.year, 4, 10, QLatin1Char('0')) + separator + month + separator + day;
}

void writeDateValue(const VCard &card, VCardLine &line, const DateComponents &date)
{
    // Must come before setText(), because the old value of the line decides the form of the new
    // one.
    const QString text = dateText(card, line, date);
    QList<VCardLine::Parameter> params = line.parameters();
    // Both parameters describe the old value. A leftover OMIT-YEAR marker, matched by its ending
    // whatever its prefix, would make a new full date look as if it had no year; a missing year is
    // written as "--" instead.
    params.removeIf([](const VCardLine::Parameter &p) {
        return p.name.endsWith(QLatin1String("OMIT-YEAR"), Qt::CaseInsensitive)
               || p.name.compare(QLatin1String("VALUE"), Qt::CaseInsensitive) == 0;
    });
    line.setParameters(params);
    line.setText(text, card.version());
}

void writeSocialValue(VCardLine &line, const SocialProfile &p, int version)
{
    // Each parameter is removed first and set again only when there is a value, so a field the
    // user emptied leaves no stale parameter behind.
    line.removeParameter(QLatin1String("TYPE"));
    if (!p.service.isEmpty())
        line.setParameter(QLatin1String("TYPE"), p.service.toLower());
    line.removeParameter(QLatin1String("X-USER"));
    if (!p.username.isEmpty())
        line.setParameter(QLatin1String("X-USER"), p.username);
    line.removeParameter(QLatin1String("X-USERID"));
    if (!p.userIdentifier.isEmpty())
        line.setParameter(QLatin1String("X-USERID"), p.userIdentifier);
    // A profile without an address still needs a value on its line, so the user name takes its
    // place.
    line.setUri(p.urlString.isEmpty() ? p.username : p.urlString, version);
}

void writeImppValue(VCardLine &line, const InstantMessageAddress &a, int version)
{
    // Renaming turns a line of a service-specific property into a general IMPP line. The service
    // then stands in X-SERVICE-TYPE and as the scheme of the address.
    line.setName(QStringLiteral("IMPP"));
    line.setParameter(QLatin1String("X-SERVICE-TYPE"), a.service);
    line.setUri(ContactCardReader::schemeOfService(a.service) + QLatin1Char(':') + a.username, version);
}

// What applyList() needs to know about one list. Changed values go through update; new ones go
// through create, then the label, then finish, which may be null. update and finish take a tag
// rather than a line because the label step can move lines.
template <typename T>
struct ListKind
{
    ListKindInfo info;
    QList<ContactCardReader::Entry<T>> (*entries)(const Context &);
    // Writes a new value over an old one; the label is already in place.
    void (*update)(VCard &card, quint32 tag, const T &before, const T &after);
    // A new line for a value, without its label.
    VCardLine (*create)(const VCard &card, const T &value);
    // Steps that need the label's group in place (the country of an address).
    void (*finish)(VCard &card, quint32 tag, const T &value);
};

VCardLine textLine(const char *name, const QString &text, int version)
{
    VCardLine line(QString(), QString::fromLatin1(name));
    line.setText(text, version);
    return line;
}

VCardLine uriLine(const char *name, const QString &uri, int version)
{
    VCardLine line(QString(), QString::fromLatin1(name));
    line.setUri(uri, version);
    return line;
}

// The tag must belong to a line of this card, since the index is not checked. Don't hold the
// reference across an insertion or removal.
VCardLine &lineOf(VCard &card, quint32 tag)
{
    return card.line(card.indexOfTag(tag));
}

const ListKind<QString> kPhones{
    {Kind::Phone, "TEL", false},
    &ContactCardReader::phoneEntries,
    [](VCard &card, quint32 tag, const QString &, const QString &v) {
        // A number stored as a URI stays one: tel:+15550100 changed to +15550101 is written as
        // tel:+15550101, while a plain text number stays plain text.
        VCardLine &line = lineOf(card, tag);
        if (line.rawValue().startsWith("tel:"))
            line.setUri(QStringLiteral("tel:") + v, card.version());
        else
            line.setText(v, card.version());
    },
    [](const VCard &card, const QString &v) { return textLine("TEL", v, card.version()); },
    nullptr,
};

const ListKind<QString> kEmails{
    {Kind::Email, "EMAIL", false},
    &ContactCardReader::emailEntries,
    [](VCard &card, quint32 tag, const QString &, const QString &v) { lineOf(card, tag).setText(v, card.version()); },
    [](const VCard &card, const QString &v) { return textLine("EMAIL", v, card.version()); },
    nullptr,
};

const ListKind<QString> kUrls{
    {Kind::Url, "URL", false},
    &ContactCardReader::urlEntries,
    [](VCard &card, quint32 tag, const QString &, const QString &v) { lineOf(card, tag).setUri(v, card.version()); },
    [](const VCard &card, const QString &v) { return uriLine("URL", v, card.version()); },
    nullptr,
};

const ListKind<PostalAddress> kPostal{
    {Kind::Postal, "ADR", false},
    &ContactCardReader::postalEntries,
    [](VCard &card, quint32 tag, const PostalAddress &before, const PostalAddress &after) {
        VCardLine &line = lineOf(card, tag);
        QStringList parts = line.components(card.version());
        // ADR has seven parts: box, extended address, street, city, region, postal code, country.
        // A card may give fewer, so the list is filled up before parts are set by index.
        while (parts.size() < 7)
            parts.append(QString());
        // Copied after the filling up, so a short but otherwise unchanged ADR line is not
        // rewritten just for its missing parts.
        const QStringList old = parts;
        // Each part is replaced only if its field changed. An edited city therefore leaves the box
        // and extended parts as the card had them.
        if (before.street != after.street) {
            // The street may have been read from the box and extended parts too.
            parts[0].clear();
            parts[1].clear();
            parts[2] = after.street;
        }
        if (before.city != after.city)
            parts[3] = after.city;
        if (before.state != after.state)
            parts[4] = after.state;
        if (before.postalCode != after.postalCode)
            parts[5] = after.postalCode;
        if (before.country != after.country)
            parts[6] = after.country;
        if (parts != old)
            line.setComponents(parts, card.version());
        // Comes last because it may insert or remove a line, after which the reference to the ADR
        // line must not be used.
        if (before.isoCountryCode != after.isoCountryCode)
            setIsoCountry(card, tag, after.isoCountryCode);
    },
    [](const VCard &card, const PostalAddress &a) {
        VCardLine line(QString(), QStringLiteral("ADR"));
        line.setComponents({QString(), QString(), a.street, a.city, a.state, a.postalCode, a.country}, card.version());
        return line;
    },
    [](VCard &card, quint32 tag, const PostalAddress &a) {
        // A new address has no country line to clear, so an empty code needs no step. If the label
        // went into types, setCompanion() creates the group here.
        if (!a.isoCountryCode.isEmpty())
            setIsoCountry(card, tag, a.isoCountryCode);
    },
};

const ListKind<DateComponents> kDates{
    {Kind::Date, "X-ABDATE", true},
    &ContactCardReader::dateEntries,
    [](VCard &card, quint32 tag, const DateComponents &, const DateComponents &v) {
        writeDateValue(card, lineOf(card, tag), v);
    },
    [](const VCard &card, const DateComponents &v) {
        // The line is not in the card yet and has no date of its own, so its form comes from the
        // dates the card already holds. The label is applied once the line is inserted.
        VCardLine line(QString(), QStringLiteral("X-ABDATE"));
        writeDateValue(card, line, v);
        return line;
    },
    nullptr,
};

const ListKind<QString> kRelations{
    {Kind::Relation, "X-ABRELATEDNAMES", true},
    &ContactCardReader::relationEntries,
    [](VCard &card, quint32 tag, const QString &, const QString &v) { lineOf(card, tag).setText(v, card.version()); },
    [](const VCard &card, const QString &v) { return textLine("X-ABRELATEDNAMES", v, card.version()); },
    nullptr,
};

const ListKind<SocialProfile> kSocial{
    {Kind::Other, "X-SOCIALPROFILE", false},
    &ContactCardReader::socialEntries,
    [](VCard &card, quint32 tag, const SocialProfile &, const SocialProfile &v) {
        writeSocialValue(lineOf(card, tag), v, card.version());
    },
    [](const VCard &card, const SocialProfile &v) {
        VCardLine line(QString(), QStringLiteral("X-SOCIALPROFILE"));
        writeSocialValue(line, v, card.version());
        return line;
    },
    nullptr,
};

const ListKind<InstantMessageAddress> kInstantMessages{
    {Kind::Email, "IMPP", false},
    &ContactCardReader::instantMessageEntries,
    [](VCard &card, quint32 tag, const InstantMessageAddress &before, const InstantMessageAddress &after) {
        VCardLine &line = lineOf(card, tag);
        // A service-specific property names its service by the property itself. It can keep its
        // name and take just the new user name while the service is the same; with another service
        // it has to become IMPP.
        if (line.is(QLatin1String("IMPP")) || before.service != after.service)
            writeImppValue(line, after, card.version());
        else
            line.setText(after.username, card.version());
    },
    [](const VCard &card, const InstantMessageAddress &v) {
        VCardLine line(QString(), QStringLiteral("IMPP"));
        writeImppValue(line, v, card.version());
        return line;
    },
    nullptr,
};

// Writes a list over the lines of every card: equal values keep their
// lines, changed values are edited where they stand, removed ones leave
// their card, new ones join the first card.
template <typename T>
void applyList(QList<CardState> &cards, const ListKind<T> &kind, const QList<LabeledValue<T>> &wanted)
{
    // One entry as it stood before this list was edited.
    struct Old
    {
        int card;
        quint32 tag;
        LabeledValue<T> value;
        // Set once the entry's line is settled, either kept as it is or reused for a changed
        // value. Entries without it are removed.
        bool keep = false;
    };
    QList<Old> old;
    for (int ci = 0; ci < cards.size(); ++ci) {
        VCard &card = *cards[ci].card;
        // Tagging comes before reading, so that each entry can note the tag of its line. It also
        // renumbers lines that an earlier list inserted.
        tagLines(card);
        const Context ctx(card);
        for (const auto &e : kind.entries(ctx))
            old.append({ci, card.line(e.line).tag(), e.value, false});
    }

    // For each wanted value, the card whose entry equals it, or -1. Entries are matched one to
    // one: with a single old A and A wanted twice, the second A stays unmatched and is written as
    // a new or changed value.
    QList<int> matchedCard(wanted.size(), -1);
    for (qsizetype j = 0; j < wanted.size(); ++j) {
        for (Old &o : old) {
            if (!o.keep && o.value == wanted[j]) {
                o.keep = true;
                matchedCard[j] = o.card;
                break;
            }
        }
    }
    // A value held by two linked cards shows once; both keep it.
    for (Old &o : old) {
        // With A in cards 0 and 1 and A wanted once, card 0 is matched and card 1 keeps its copy
        // too. A second A within card 0 is not kept here, so it is free to be reused or removed.
        for (qsizetype j = 0; j < wanted.size() && !o.keep; ++j) {
            if (matchedCard[j] >= 0 && matchedCard[j] != o.card && wanted[j] == o.value)
                o.keep = true;
        }
    }

    QList<qsizetype> unmatched;
    for (qsizetype j = 0; j < wanted.size(); ++j) {
        if (matchedCard[j] < 0)
            unmatched.append(j);
    }
    // Shared by the loops below: values before it have been written over old entries, those from
    // it on become new lines.
    qsizetype next = 0;
    // Leftover entries and unmatched values are paired in order. From A, B, C to A, X, the A
    // stays, B is edited into X and C is removed; from A, B, C to A, X, Y, Z, the B and C become X
    // and Y, and Z is added.
    for (Old &o : old) {
        if (o.keep || next >= unmatched.size())
            continue;
        const LabeledValue<T> &target = wanted[unmatched[next++]];
        VCard &card = *cards[o.card].card;
        // The label goes first, as update expects. Each half is written only if it differs, so a
        // changed label does not rewrite the value.
        if (o.value.label != target.label)
            applyLabel(card, o.tag, kind.info, target.label);
        if (!(o.value.value == target.value))
            kind.update(card, o.tag, o.value.value, target.value);
        o.keep = true;
    }
    for (const Old &o : old) {
        if (o.keep)
            continue;
        VCard &card = *cards[o.card].card;
        // Earlier removals have shifted the lines, so the index is looked up again for each entry.
        const qsizetype index = card.indexOfTag(o.tag);
        if (index >= 0)
            removeEntryLine(card, index);
    }
    VCard &first = *cards.first().card;
    for (; next < unmatched.size(); ++next) {
        const LabeledValue<T> &value = wanted[unmatched[next]];
        VCardLine line = kind.create(first, value.value);
        // Starts far above the numbers given by tagLines(), so a new line cannot share a tag with
        // an old one. With next at 2 the tag is 0xFFFF0002.
        const quint32 tag = 0xFFFF0000u + static_cast<quint32>(next);
        line.setTag(tag);
        // The line must be in the card before its label is applied, because applyLabel() finds it
        // by tag and a label line can only be inserted beside it.
        insertAfterLastOf(first, line.name(), line);
        applyLabel(first, tag, kind.info, value.label);
        if (kind.finish)
            kind.finish(first, tag, value.value);
    }
}

// --- single values ------------------------------------------------------------

struct TextField
{
    ContactKey key;
    const char *property;
    int component; // -1: the whole value
    // The same getter serves the snapshot and the wanted contact, so both sides of the comparison
    // read the same field.
    QString (StoreContact::*get)() const;
};

// The component numbers follow the order of N in vCard: family, given, middle, prefix, suffix.
// Several rows may share one property, because writeTextField() reads the line's current parts
// each time and so builds on what an earlier row wrote.
const TextField kTextFields[] = {
    {ContactKey::FamilyName, "N", 0, &StoreContact::familyName},
    {ContactKey::GivenName, "N", 1, &StoreContact::givenName},
    {ContactKey::MiddleName, "N", 2, &StoreContact::middleName},
    {ContactKey::NamePrefix, "N", 3, &StoreContact::namePrefix},
    {ContactKey::NameSuffix, "N", 4, &StoreContact::nameSuffix},
    {ContactKey::Nickname, "NICKNAME", -1, &StoreContact::nickname},
    {ContactKey::OrganizationName, "ORG", 0, &StoreContact::organizationName},
    {ContactKey::DepartmentName, "ORG", 1, &StoreContact::departmentName},
    {ContactKey::JobTitle, "TITLE", -1, &StoreContact::jobTitle},
    {ContactKey::Note, "NOTE", -1, &StoreContact::note},
    {ContactKey::PreviousFamilyName, "X-MAIDENNAME", -1, &StoreContact::previousFamilyName},
    {ContactKey::PhoneticGivenName, "X-PHONETIC-FIRST-NAME", -1, &StoreContact::phoneticGivenName},
    {ContactKey::PhoneticMiddleName, "X-PHONETIC-MIDDLE-NAME", -1, &StoreContact::phoneticMiddleName},
    {ContactKey::PhoneticFamilyName, "X-PHONETIC-LAST-NAME", -1, &StoreContact::phoneticFamilyName},
    {ContactKey::PhoneticOrganizationName, "X-PHONETIC-ORG", -1, &StoreContact::phoneticOrganizationName},
};

// The keys whose change calls for a new FN. writeTextField() checks them; the contact type has no
// text field, and writeContactType() sets the flag itself.
constexpr ContactKeys kNameKeys = ContactKeys(ContactKey::NamePrefix) | ContactKey::GivenName | ContactKey::MiddleName
                                  | ContactKey::FamilyName | ContactKey::NameSuffix | ContactKey::Nickname
                                  | ContactKey::OrganizationName | ContactKey::ContactType;

void writeTextField(CardState &state, const TextField &field, const QString &value)
{
    VCard &card = *state.card;
    const int version = card.version();
    const QLatin1StringView property(field.property);
    const qsizetype index = card.indexOf(property);
    if (kNameKeys.testFlag(field.key))
        state.namesChanged = true;
    if (field.component < 0) {
        // Clearing removes every line of the property, so a second NOTE cannot take the place of
        // the first. A new text replaces only the first line.
        if (value.isEmpty()) {
            removeAll(card, property);
        } else if (index >= 0) {
            card.line(index).setText(value, version);
        } else {
            VCardLine line(QString(), property.toString());
            line.setText(value, version);
            card.insertLine(-1, line);
        }
        return;
    }
    const bool isName = property == QLatin1String("N");
    QStringList parts;
    if (index >= 0) {
        parts = card.line(index).components(version);
    } else if (isName) {
        // A card without N shows the names read from its formatted name;
        // they become the structured name now.
        const StoreContact &c = state.before.contact;
        // The order must match the components of N, since the changed field is put in by its
        // number below.
        parts = {c.familyName(), c.givenName(), c.middleName(), c.namePrefix(), c.nameSuffix()};
    }
    // N is written with all five parts, ORG with only as many as the field needs: a department
    // without an organisation gives an empty first part and the department. Parts beyond these,
    // such as further ORG units, are kept.
    const int needed = isName ? 5 : field.component + 1;
    while (parts.size() < needed)
        parts.append(QString());
    parts[field.component] = value;
    bool allEmpty = true;
    for (const QString &p : std::as_const(parts))
        allEmpty = allEmpty && p.trimmed().isEmpty();
    if (index >= 0) {
        // An emptied ORG line is dropped, but N stays even when all its parts are blank, because
        // vCard 3.0 requires it.
        if (allEmpty && !isName)
            card.removeLine(index);
        else
            card.line(index).setComponents(parts, version);
    } else if (!allEmpty) {
        VCardLine line(QString(), property.toString());
        line.setComponents(parts, version);
        card.insertLine(-1, line);
    }
}

// A single value: unchanged when it equals the value shown; cleared in
// every card when emptied; otherwise written where the shown value came from.
template <typename T, typename Get, typename Empty, typename Write>
void applySingle(QList<CardState> &cards, const T &wanted, Get get, Empty isEmpty, Write write)
{
    // The first card with a value counts as the source of the value shown.
    int supplier = -1;
    for (int i = 0; i < cards.size(); ++i) {
        if (!isEmpty(get(cards[i]))) {
            supplier = i;
            break;
        }
    }
    const T shown = supplier >= 0 ? get(cards[supplier]) : T();
    // The second test is needed because an empty wanted value need not equal T(): an invalid date
    // can still carry other fields. With nothing to clear, no card is touched.
    if (shown == wanted || (isEmpty(wanted) && supplier < 0))
        return;
    if (isEmpty(wanted)) {
        // Clearing only the supplier would let the value of the next linked card show up in its
        // place.
        for (CardState &state : cards) {
            if (!isEmpty(get(state)))
                write(state, wanted);
        }
        return;
    }
    // With the values empty, A and B in three cards and C wanted, the second card gets C and the
    // third keeps B. If no card has a value, the first one takes it.
    write(cards[supplier >= 0 ? supplier : 0], wanted);
}

void writeBirthday(VCard &card, const DateComponents &date, bool nonGregorian)
{
    const qsizetype index = ContactCardReader::birthdayLine(card, nonGregorian);
    // An invalid date is the request to remove the birthday; a card without one is left as it is.
    if (!date.isValid()) {
        if (index >= 0)
            card.removeLine(index);
        return;
    }
    // The line keeps its property name, whichever one birthdayLine() found, and only its value and
    // parameters change.
    if (index >= 0) {
        VCardLine &line = card.line(index);
        writeDateValue(card, line, date);
        if (nonGregorian)
            line.setParameter(QLatin1String("CALSCALE"), date.calendar);
        return;
    }
    VCardLine line(QString(), nonGregorian ? QStringLiteral("X-ALT-BDAY") : QStringLiteral("BDAY"));
    if (nonGregorian)
        line.setParameter(QLatin1String("CALSCALE"), date.calendar.isEmpty() ? QStringLiteral("gregorian") : date.calendar);
    writeDateValue(card, line, date);
    card.insertLine(-1, line);
}

void writeContactType(CardState &state, StoreContact::Type type)
{
    VCard &card = *state.card;
    state.namesChanged = true;
    const bool organization = type == StoreContact::Type::Organization;
    // KIND exists from vCard 4.0 on; older cards mark a company with X-ABShowAs.
    const QLatin1StringView property = card.version() >= 40 ? QLatin1String("KIND") : QLatin1String("X-ABShowAs");
    const qsizetype index = card.indexOf(property);
    // A person is shown by the absence of the line, so there is no value to write for it.
    if (!organization) {
        if (index >= 0)
            card.removeLine(index);
        return;
    }
    const QString value = card.version() >= 40 ? QStringLiteral("org") : QStringLiteral("COMPANY");
    if (index >= 0) {
        card.line(index).setText(value, card.version());
    } else {
        VCardLine line(QString(), property.toString());
        line.setText(value, card.version());
        card.insertLine(-1, line);
    }
}

void writePhoto(VCard &card, const QByteArray &data)
{
    if (data.isEmpty()) {
        removeAll(card, QLatin1String("PHOTO"));
        return;
    }
    const qsizetype index = card.indexOf(QLatin1String("PHOTO"));
    // The first PHOTO line is overwritten, so a new picture replaces the old one and does not
    // stand beside it.
    if (index >= 0) {
        card.line(index).setBinary(data, ContactCardWriter::imageType(data), card.version());
        return;
    }
    VCardLine line(QString(), QStringLiteral("PHOTO"));
    line.setBinary(data, ContactCardWriter::imageType(data), card.version());
    card.insertLine(-1, line);
}

void applyPhoto(QList<CardState> &cards, const StoreContact &contact)
{
    // Not done through applySingle(), because the snapshot has no photo bytes to compare, only a
    // flag and a fingerprint.
    const QByteArray data = contact.imageData();
    int supplier = -1;
    for (int i = 0; i < cards.size(); ++i) {
        if (cards[i].before.hasPhoto) {
            supplier = i;
            break;
        }
    }
    if (data.isEmpty()) {
        for (CardState &state : cards) {
            if (state.before.hasPhoto)
                writePhoto(*state.card, {});
        }
        return;
    }
    // An equal fingerprint counts as the same picture, so the long encoded line stays as the card
    // had it.
    if (supplier >= 0 && cards[supplier].before.photoFingerprint == VCardText::imageFingerprint(data))
        return;
    writePhoto(*cards[supplier >= 0 ? supplier : 0].card, data);
}

void updateFormattedName(CardState &state)
{
    VCard &card = *state.card;
    // Read again from the edited card, because the snapshot still holds the old names. Photo bytes
    // are not needed for a name.
    const StoreContact now = ContactCardReader::read(card, false).contact;
    const QString name = ContactFormatter::stringFromContact(now, ContactFormatter::NameOrder::GivenNameFirst);
    const qsizetype index = card.indexOf(QLatin1String("FN"));
    if (index >= 0) {
        // Compared as decoded text, so an FN that already says the right thing keeps its own
        // escaping and folding.
        if (card.line(index).text(card.version()) != name)
            card.line(index).setText(name, card.version());
        return;
    }
    VCardLine line(QString(), QStringLiteral("FN"));
    line.setText(name, card.version());
    // A missing FN is placed directly before N, or at the default place when the card has no N
    // either.
    const qsizetype n = card.indexOf(QLatin1String("N"));
    card.insertLine(n >= 0 ? n : -1, line);
}

} // namespace

// Judged by the first bytes only; "GIF8" covers both GIF87a and GIF89a. Anything not recognised,
// empty data included, is reported as JPEG.
QString ContactCardWriter::imageType(const QByteArray &data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    if (data.startsWith("GIF8"))
        return QStringLiteral("GIF");
    return QStringLiteral("JPEG");
}

// Only fields named in keys are compared and written; others stay even if the contact differs. The
// order of the cards matters: the first one receives values that no card had before, new list
// entries and the contact type.
void ContactCardWriter::applyChanges(const QList<VCard *> &cardList, const StoreContact &contact, ContactKeys keys)
{
    if (cardList.isEmpty())
        return;
    QList<CardState> cards;
    // All cards are read before the first edit, so each comparison sees the values as they were
    // when the call began.
    for (VCard *card : cardList)
        cards.append({card, ContactCardReader::read(*card, false), false});

    for (const TextField &field : kTextFields) {
        if (!keys.testFlag(field.key))
            continue;
        const QString wanted = (contact.*field.get)();
        applySingle(
            cards, wanted, [&field](const CardState &s) { return (s.before.contact.*field.get)(); },
            [](const QString &v) { return v.isEmpty(); },
            [&field](CardState &s, const QString &v) { writeTextField(s, field, v); });
    }
    if (keys.testFlag(ContactKey::ContactType)) {
        const StoreContact::Type wanted = contact.contactType();
        // The type has no empty state that would pass the question on to the next card, so only
        // the first card is compared and written.
        if (cards.first().before.contact.contactType() != wanted)
            writeContactType(cards.first(), wanted);
    }
    if (keys.testFlag(ContactKey::Birthday)) {
        applySingle(
            cards, contact.birthday(), [](const CardState &s) { return s.before.contact.birthday(); },
            [](const DateComponents &d) { return !d.isValid(); },
            [](CardState &s, const DateComponents &d) { writeBirthday(*s.card, d, false); });
    }
    if (keys.testFlag(ContactKey::NonGregorianBirthday)) {
        applySingle(
            cards, contact.nonGregorianBirthday(),
            [](const CardState &s) { return s.before.contact.nonGregorianBirthday(); },
            [](const DateComponents &d) { return !d.isValid(); },
            [](CardState &s, const DateComponents &d) { writeBirthday(*s.card, d, true); });
    }
    // Either key leads to the same PHOTO line, and its bytes come from imageData().
    if (keys & (ContactKeys(ContactKey::ImageData) | ContactKey::ThumbnailImageData))
        applyPhoto(cards, contact);
    if (keys.testFlag(ContactKey::PhoneNumbers))
        applyList(cards, kPhones, contact.phoneNumbers());
    if (keys.testFlag(ContactKey::EmailAddresses))
        applyList(cards, kEmails, contact.emailAddresses());
    if (keys.testFlag(ContactKey::UrlAddresses))
        applyList(cards, kUrls, contact.urlAddresses());
    if (keys.testFlag(ContactKey::PostalAddresses))
        applyList(cards, kPostal, contact.postalAddresses());
    if (keys.testFlag(ContactKey::Dates))
        applyList(cards, kDates, contact.dates());
    if (keys.testFlag(ContactKey::ContactRelations))
        applyList(cards, kRelations, contact.contactRelations());
    if (keys.testFlag(ContactKey::SocialProfiles))
        applyList(cards, kSocial, contact.socialProfiles());
    if (keys.testFlag(ContactKey::InstantMessageAddresses))
        applyList(cards, kInstantMessages, contact.instantMessageAddresses());

    // Done after all fields, since FN depends on several of them: names, nickname, organisation
    // and type may change in one call, and FN is then written once.
    for (CardState &state : cards) {
        if (state.namesChanged)
            updateFormattedName(state);
        // Tags have a meaning only during this call, so none are left on the caller's cards.
        for (qsizetype i = 0; i < state.card->lineCount(); ++i)
            state.card->line(i).setTag(0);
    }
}

VCard ContactCardWriter::newContactCard(const StoreContact &contact, const QString &uid)
{
    VCard card = VCard::create(30);
    ensureUid(card, uid);
    // An empty N is put in first, because vCard 3.0 requires the property even for a contact
    // without a name. writeTextField() then fills in this line.
    VCardLine name(QString(), QStringLiteral("N"));
    name.setComponents({QString(), QString(), QString(), QString(), QString()}, 30);
    card.insertLine(-1, name);
    StoreContact everything = contact;
    applyChanges({&card}, everything, contact.availableKeys());
    // applyChanges() writes FN only when a name field changed. A contact with nothing but a phone
    // number changes none, yet a card must have an FN, so it is added here.
    if (card.indexOf(QLatin1String("FN")) < 0) {
        CardState state{&card, {}, true};
        updateFormattedName(state);
    }
    return card;
}

// A UID already in the card wins, even if it differs from the one passed in.
void ContactCardWriter::ensureUid(VCard &card, const QString &uid)
{
    if (card.indexOf(QLatin1String("UID")) >= 0)
        return;
    VCardLine line(QString(), QStringLiteral("UID"));
    line.setUri(uid, card.version());
    // Placed right behind VERSION, so VERSION stays at the top of the card.
    const qsizetype version = card.indexOf(QLatin1String("VERSION"));
    card.insertLine(version >= 0 ? version + 1 : -1, line);
}

VCard ContactCardWriter::newGroupCard(const QString &name, const QString &uid)
{
    VCard card = VCard::create(30);
    ensureUid(card, uid);
    VCardLine fn(QString(), QStringLiteral("FN"));
    fn.setText(name, 30);
    card.insertLine(-1, fn);
    // The group name also goes into the family part of the required N; setGroupName() updates the
    // same part later.
    VCardLine n(QString(), QStringLiteral("N"));
    n.setComponents({name, QString(), QString(), QString(), QString()}, 30);
    card.insertLine(-1, n);
    // Version 3.0 has no KIND property, so this extension is what marks the card as a group.
    VCardLine kind(QString(), QStringLiteral("X-ADDRESSBOOKSERVER-KIND"));
    kind.setText(QStringLiteral("group"), 30);
    card.insertLine(-1, kind);
    return card;
}

void ContactCardWriter::setGroupName(VCard &card, const QString &name)
{
    const int version = card.version();
    const qsizetype fn = card.indexOf(QLatin1String("FN"));
    if (fn >= 0) {
        card.line(fn).setText(name, version);
    } else {
        VCardLine line(QString(), QStringLiteral("FN"));
        line.setText(name, version);
        card.insertLine(-1, line);
    }
    // N is changed only if the card has one, while a missing FN is added above. Parts after the
    // first are left as they were.
    const qsizetype n = card.indexOf(QLatin1String("N"));
    if (n >= 0) {
        QStringList parts = card.line(n).components(version);
        // A line without any parts gets one, so that the first part can be set.
        if (parts.isEmpty())
            parts.append(QString());
        parts[0] = name;
        card.line(n).setComponents(parts, version);
    }
}

bool ContactCardWriter::addMember(VCard &card, const QString &uid)
{
    const int version = card.version();
    qsizetype last = -1;
    // A starting choice by version; a card that already has members keeps the property of its last
    // member line, so that the list stays uniform.
    bool usesMember = version >= 40;
    const qsizetype end = card.endIndex();
    for (qsizetype i = 0; i < end; ++i) {
        const VCardLine &line = card.line(i);
        const bool member = line.is(QLatin1String("MEMBER"));
        if (!member && !line.is(QLatin1String("X-ADDRESSBOOKSERVER-MEMBER")))
            continue;
        // Both sides go through memberUid(), so "urn:uuid:AB-1" and "ab-1" count as the same
        // member. The card is not touched when the member is already there.
        if (ContactCardReader::memberUid(line.text(version)) == ContactCardReader::memberUid(uid))
            return false;
        last = i;
        usesMember = member;
    }
    VCardLine line(QString(), usesMember ? QStringLiteral("MEMBER") : QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER"));
    // A UID that is already a URN is written as given; a bare one such as AB-1 becomes
    // urn:uuid:AB-1.
    line.setUri(uid.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive) ? uid : QStringLiteral("urn:uuid:") + uid,
                version);
    card.insertLine(last < 0 ? -1 : last + 1, line);
    return true;
}

bool ContactCardWriter::removeMember(VCard &card, const QString &uid)
{
    const int version = card.version();
    const QString wanted = ContactCardReader::memberUid(uid);
    bool removed = false;
    // Goes backwards, so removing a line does not shift those still to be checked. It does not
    // stop at the first match: repeated entries of the member go too, under either property name.
    for (qsizetype i = card.endIndex() - 1; i >= 0; --i) {
        const VCardLine &line = card.line(i);
        if ((line.is(QLatin1String("MEMBER")) || line.is(QLatin1String("X-ADDRESSBOOKSERVER-MEMBER")))
            && ContactCardReader::memberUid(line.text(version)) == wanted) {
            card.removeLine(i);
            removed = true;
        }
    }
    return removed;
}
