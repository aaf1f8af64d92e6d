/*
 * Translates a parsed vCard into the store's own form: a group with its member UIDs, or a contact
 * with its fields and labelled values. Reading starts with a Context, which gathers the labels and
 * country codes that belong to line groups, so that later steps can look them up for any line. The
 * entry methods run through collect, which pairs each matching line's converted value with its
 * label and its index in the card. read puts the results together and drops the indexes, while
 * callers of the entry methods can use them to find the line a value came from. Conversions that
 * fail mostly give empty values rather than errors.
 */
#include "contactstore/ContactCardReader.h"

#include "contactstore/FolderScanner.h"
#include "contactstore/VCardReader.h"
#include "contactstore/VCardText.h"


namespace {

// A missing property gives an empty string, so read can pass the result straight to a setter
// without checking first.
QString firstText(const ContactCardReader::Context &ctx, QLatin1StringView name)
{
    const qsizetype i = ctx.card.indexOf(name);
    return i < 0 ? QString() : ctx.card.line(i).text(ctx.version).trimmed();
}

// Structured values may have fewer parts than the format allows; a part beyond the end counts as
// empty. The index must not be negative.
QString component(const QStringList &parts, int index)
{
    return index < parts.size() ? parts.at(index).trimmed() : QString();
}

struct ImProperty
{
    const char *property;
    const char *service;
};

// Messaging properties that name their service in the property itself. Names must be in upper
// case, since serviceOfProperty compares them exactly with an upper-cased name. Two properties may
// share a service, as the Skype ones do.
const ImProperty kImProperties[] = {
    {"X-AIM", "AIM"},         {"X-JABBER", "Jabber"},           {"X-ICQ", "ICQ"},
    {"X-MSN", "MSN"},         {"X-YAHOO", "Yahoo"},             {"X-SKYPE", "Skype"},
    {"X-SKYPE-USERNAME", "Skype"}, {"X-GADUGADU", "GaduGadu"}, {"X-GOOGLE-TALK", "GoogleTalk"},
    {"X-QQ", "QQ"},           {"X-FACEBOOK", "Facebook"},
};

struct ImScheme
{
    const char *scheme;
    const char *service;
};

// Read in both directions: instantMessageOf goes from scheme to service, schemeOfService from
// service to scheme. The order matters for the second, where the first match wins: MSN gives
// "msnim", not "msn". Schemes must be in lower case, because they are compared with a lower-cased
// one.
const ImScheme kImSchemes[] = {
    {"xmpp", "Jabber"}, {"aim", "AIM"},     {"icq", "ICQ"},           {"msnim", "MSN"},
    {"msn", "MSN"},     {"ymsgr", "Yahoo"}, {"skype", "Skype"},       {"gg", "GaduGadu"},
    {"gtalk", "GoogleTalk"}, {"qq", "QQ"},  {"x-facebook", "Facebook"},
};

bool isImProperty(const VCardLine &line)
{
    if (line.is(QLatin1String("IMPP")))
        return true;
    for (const ImProperty &p : kImProperties) {
        if (line.is(QLatin1String(p.property)))
            return true;
    }
    return false;
}

// Birthdays are left out on purpose: read takes them through birthdayLine into fields of their
// own, and listing them here would show them twice.
bool isDateProperty(const VCardLine &line)
{
    return line.is(QLatin1String("X-ABDATE")) || line.is(QLatin1String("ANNIVERSARY"))
           || line.is(QLatin1String("X-ANNIVERSARY")) || line.is(QLatin1String("X-EVOLUTION-ANNIVERSARY"));
}

bool isRelationProperty(const VCardLine &line)
{
    return line.is(QLatin1String("RELATED")) || line.is(QLatin1String("X-ABRELATEDNAMES"))
           || line.is(QLatin1String("X-SPOUSE")) || line.is(QLatin1String("X-MANAGER"))
           || line.is(QLatin1String("X-ASSISTANT")) || line.is(QLatin1String("X-EVOLUTION-SPOUSE"))
           || line.is(QLatin1String("X-EVOLUTION-MANAGER")) || line.is(QLatin1String("X-EVOLUTION-ASSISTANT"));
}

// Walks the card in line order and keeps duplicates. The stored index refers to the card, not to
// the list of entries, so it stays right when a caller removes entries afterwards, but not when
// lines are added to or removed from the card.
template <typename T, typename Match, typename Value>
QList<ContactCardReader::Entry<T>> collect(const ContactCardReader::Context &ctx, StoreLabels::Kind kind, Match match,
                                           Value value)
{
    QList<ContactCardReader::Entry<T>> out;
    const qsizetype end = ctx.card.endIndex();
    for (qsizetype i = 0; i < end; ++i) {
        const VCardLine &line = ctx.card.line(i);
        if (!line.isProperty() || !match(line))
            continue;
        ContactCardReader::Entry<T> e;
        e.line = i;
        e.value.label = ctx.labelOf(line, kind);
        e.value.value = value(line);
        out.append(e);
    }
    return out;
}

// A missing calendar scale means Gregorian, so a plain date needs no parameter.
bool isGregorian(const QString &calscale)
{
    return calscale.isEmpty() || calscale.compare(QLatin1String("gregorian"), Qt::CaseInsensitive) == 0;
}

// A card without a structured name but with a formatted one: the formatted
// name is the only name the card has, so it is split into given and family
// name rather than lost.
void deriveNameFromFormatted(const QString &formatted, StoreContact &c)
{
    const QString fn = formatted.simplified();
    if (fn.isEmpty())
        return;
    // Splits at the last space, so further names stay with the given name: "Anna Maria Berg"
    // becomes "Anna Maria" and "Berg". A single word becomes the given name alone. simplified()
    // has already reduced runs of white space to single spaces.
    const qsizetype space = fn.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        c.setGivenName(fn);
        return;
    }
    c.setGivenName(fn.left(space));
    c.setFamilyName(fn.mid(space + 1));
}

} // namespace

ContactCardReader::Context::Context(const VCard &c)
    : card(c)
    , version(c.version())
{
    // Lines belong together through a shared group prefix, as in item1.TEL and item1.X-ABLabel.
    // The label line may come before or after the line it describes, so the whole card is scanned
    // before any label is asked for. Group names are lower-cased here and in the lookups, so ITEM1
    // and item1 are the same group.
    for (const VCardLine &line : c.lines()) {
        if (line.group().isEmpty())
            continue;
        if (line.is(QLatin1String("X-ABLABEL")))
            m_labelByGroup.insert(line.group().toLower(), line.text(version));
        else if (line.is(QLatin1String("X-ABADR")))
            m_isoByGroup.insert(line.group().toLower(), line.text(version).trimmed().toLower());
    }
}

// A label line in the same group takes precedence over the line's own types; the types count only
// when the group has no such line.
QString ContactCardReader::Context::labelOf(const VCardLine &line, StoreLabels::Kind kind) const
{
    if (!line.group().isEmpty()) {
        const auto it = m_labelByGroup.constFind(line.group().toLower());
        if (it != m_labelByGroup.constEnd())
            return StoreLabels::labelFromText(*it);
    }
    return StoreLabels::labelFromTypes(kind, line.types());
}

// Empty when the line has no group or its group names no country.
QString ContactCardReader::Context::isoCountryOf(const VCardLine &line) const
{
    if (line.group().isEmpty())
        return {};
    return m_isoByGroup.value(line.group().toLower());
}

// Turns a member reference into a form for comparison: "urn:uuid:AB-12" and "ab-12" both give
// "ab-12". A reference that holds nothing but the prefix gives an empty string, which read skips.
QString ContactCardReader::memberUid(const QString &reference)
{
    QString r = reference.trimmed();
    if (r.startsWith(QLatin1String("urn:uuid:"), Qt::CaseInsensitive))
        r = r.mid(9);
    // Writers differ in the case of the UUIDs they name: members match
    // UIDs without regard to it.
    return r.toCaseFolded();
}

// Either property is enough. A KIND with another value does not end the search, so the second
// property can still make the card a group.
bool ContactCardReader::isGroupCard(const VCard &card)
{
    for (const char *name : {"KIND", "X-ADDRESSBOOKSERVER-KIND"}) {
        const qsizetype i = card.indexOf(QLatin1String(name));
        if (i >= 0 && card.line(i).text(card.version()).trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name must already be in upper case. Empty for a property outside the table, and for IMPP,
// whose service depends on the line.
QString ContactCardReader::serviceOfProperty(const QString &upperName)
{
    for (const ImProperty &p : kImProperties) {
        if (upperName == QLatin1String(p.property))
            return QString::fromLatin1(p.service);
    }
    return {};
}

QString ContactCardReader::schemeOfService(const QString &service)
{
    for (const ImScheme &s : kImSchemes) {
        if (service.compare(QLatin1String(s.service), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.scheme);
    }
    // The fallback for services without an entry in the table, so the result is never empty.
    return QStringLiteral("im");
}

// For IMPP the service is taken from the X-SERVICE-TYPE parameter, then from the table by scheme,
// then from the scheme itself. So "xmpp:anna" gives Jabber and "anna", and an unlisted "foo:anna"
// gives "foo" and "anna". Other properties have their service in their name, and their value is
// used whole, even with a colon in it.
InstantMessageAddress ContactCardReader::instantMessageOf(const VCardLine &line, int version)
{
    InstantMessageAddress a;
    QString value = line.text(version).trimmed();
    if (line.is(QLatin1String("IMPP"))) {
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        QString scheme;
        // Requires at least one character before the colon. A value without a scheme stays whole
        // as the user name, and its service is empty unless the parameter names one.
        if (colon > 0) {
            scheme = value.left(colon).toLower();
            value = value.mid(colon + 1);
            if (value.startsWith(QLatin1String("//")))
                value = value.mid(2);
        }
        a.service = line.parameter(QLatin1String("X-SERVICE-TYPE"));
        if (a.service.isEmpty()) {
            for (const ImScheme &s : kImSchemes) {
                if (scheme == QLatin1String(s.scheme)) {
                    a.service = QString::fromLatin1(s.service);
                    break;
                }
            }
        }
        if (a.service.isEmpty())
            a.service = scheme;
    } else {
        a.service = serviceOfProperty(line.name().toUpper());
    }
    a.username = value;
    return a;
}

// The value counts as an address when it contains a colon or a slash. Otherwise it is a bare user
// name, used only when the X-USER parameter gives none.
SocialProfile ContactCardReader::socialProfileOf(const VCardLine &line, int version)
{
    SocialProfile p;
    const QStringList types = line.types();
    p.service = types.isEmpty() ? QString() : types.first().toLower();
    p.username = line.parameter(QLatin1String("X-USER"));
    p.userIdentifier = line.parameter(QLatin1String("X-USERID"));
    const QString value = line.text(version).trimmed();
    if (value.contains(QLatin1Char(':')) || value.contains(QLatin1Char('/')))
        p.urlString = value;
    else if (p.username.isEmpty())
        p.username = value;
    if (p.username.isEmpty() && !p.urlString.isEmpty()) {
        // The user name is the last part of a profile address.
        QString tail = p.urlString;
        // Closing slashes go first, or the part after the last slash would be empty: "host/anna/"
        // gives "anna". An address without any slash is taken whole, because lastIndexOf returns
        // -1 and mid then starts at 0.
        while (tail.endsWith(QLatin1Char('/')))
            tail.chop(1);
        p.username = tail.mid(tail.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return p;
}

PostalAddress ContactCardReader::postalAddressOf(const VCardLine &line, const Context &ctx)
{
    const QStringList parts = line.components(ctx.version);
    PostalAddress a;
    QStringList street;
    // The first three parts of ADR are the post office box, the extended address and the street.
    // The ones that are filled become lines of one street text, so an empty box and extension
    // leave no blank lines: "", "Flat 2", "1 High Street" gives two lines.
    for (int i : {0, 1, 2}) {
        const QString part = component(parts, i);
        if (!part.isEmpty())
            street.append(part);
    }
    a.street = street.join(QLatin1Char('\n'));
    a.city = component(parts, 3);
    a.state = component(parts, 4);
    a.postalCode = component(parts, 5);
    a.country = component(parts, 6);
    a.isoCountryCode = ctx.isoCountryOf(line);
    return a;
}

DateComponents ContactCardReader::dateOf(const VCardLine &line, int version)
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (!VCardText::parseDate(line.text(version), &y, &m, &d))
        return {};
    // Writers without a no-year form mark the missing year with a parameter
    // naming the placeholder year.
    for (const VCardLine::Parameter &p : line.parameters()) {
        // The year is dropped only when it equals the one the parameter names: a parsed year 1604
        // with the parameter value 1604 becomes 0, the mark for no year, while 1980 stays. A
        // parameter value that is no number reads as 0 and changes nothing.
        if (p.name.endsWith(QLatin1String("OMIT-YEAR"), Qt::CaseInsensitive) && p.value.toInt() == y)
            y = 0;
    }
    const QString calscale = line.parameter(QLatin1String("CALSCALE"));
    // The calendar is left empty for Gregorian dates, whether the scheme was stated or missing, so
    // both spellings give the same components.
    return DateComponents(y, m, d, isGregorian(calscale) ? QString() : calscale.toLower());
}

// The Gregorian birthday comes only from BDAY, the other one from BDAY or X-ALT-BDAY with a
// different calendar scale. An X-ALT-BDAY without a scale, or with a Gregorian one, matches
// neither search. Returns the first match, or -1.
qsizetype ContactCardReader::birthdayLine(const VCard &card, bool nonGregorian)
{
    const qsizetype end = card.endIndex();
    for (qsizetype i = 0; i < end; ++i) {
        const VCardLine &line = card.line(i);
        if (!line.is(QLatin1String("BDAY")) && !line.is(QLatin1String("X-ALT-BDAY")))
            continue;
        const bool gregorian = isGregorian(line.parameter(QLatin1String("CALSCALE")));
        if (gregorian != nonGregorian && (nonGregorian || line.is(QLatin1String("BDAY"))))
            return i;
    }
    return -1;
}

// A PHOTO that only refers to a picture elsewhere is passed over, so a later one with inline data
// can still be found.
qsizetype ContactCardReader::photoLine(const VCard &card)
{
    const qsizetype end = card.endIndex();
    for (qsizetype i = 0; i < end; ++i) {
        const VCardLine &line = card.line(i);
        if (line.is(QLatin1String("PHOTO")) && line.hasInlineBinary())
            return i;
    }
    return -1;
}

// Fetches the picture of a card that was read without its photo bytes. The line is chosen by
// photoLine, as in read, so for an unchanged file both mean the same photo. An unreadable file, a
// failed parse and a card without inline photo all give an empty array.
QByteArray ContactCardReader::readPhotoFromFile(const QString &path)
{
    QByteArray bytes;
    FileStamp stamp;
    if (!FolderScanner::readFile(path, &bytes, &stamp, nullptr))
        return {};
    VCardReader::Options options;
    options.keepOriginals = false;
    const auto card = VCardReader::read(bytes, options);
    if (!card)
        return {};
    const qsizetype i = photoLine(*card);
    return i < 0 ? QByteArray() : card->line(i).binary();
}

QList<ContactCardReader::Entry<QString>> ContactCardReader::phoneEntries(const Context &ctx)
{
    return collect<QString>(
        ctx, StoreLabels::Kind::Phone, [](const VCardLine &l) { return l.is(QLatin1String("TEL")); },
        [&ctx](const VCardLine &l) {
            QString v = l.text(ctx.version).trimmed();
            // Numbers may be written as tel: URIs. Only the scheme is removed; parameters behind
            // the number stay in the value.
            if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                v = v.mid(4);
            return v;
        });
}

QList<ContactCardReader::Entry<QString>> ContactCardReader::emailEntries(const Context &ctx)
{
    return collect<QString>(
        ctx, StoreLabels::Kind::Email, [](const VCardLine &l) { return l.is(QLatin1String("EMAIL")); },
        [&ctx](const VCardLine &l) {
            QString v = l.text(ctx.version).trimmed();
            if (v.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                v = v.mid(7);
            return v;
        });
}

QList<ContactCardReader::Entry<QString>> ContactCardReader::urlEntries(const Context &ctx)
{
    return collect<QString>(
        ctx, StoreLabels::Kind::Url, [](const VCardLine &l) { return l.is(QLatin1String("URL")); },
        [&ctx](const VCardLine &l) { return l.text(ctx.version).trimmed(); });
}

QList<ContactCardReader::Entry<PostalAddress>> ContactCardReader::postalEntries(const Context &ctx)
{
    return collect<PostalAddress>(
        ctx, StoreLabels::Kind::Postal, [](const VCardLine &l) { return l.is(QLatin1String("ADR")); },
        [&ctx](const VCardLine &l) { return postalAddressOf(l, ctx); });
}

QList<ContactCardReader::Entry<DateComponents>> ContactCardReader::dateEntries(const Context &ctx)
{
    auto entries = collect<DateComponents>(ctx, StoreLabels::Kind::Date, isDateProperty,
                                           [&ctx](const VCardLine &l) { return dateOf(l, ctx.version); });
    for (auto &e : entries) {
        const VCardLine &line = ctx.card.line(e.line);
        // The property name already says what the date is, except for X-ABDATE, which can hold any
        // date and therefore stays without a label if the card gives none.
        if (e.value.label.isEmpty() && !line.is(QLatin1String("X-ABDATE")))
            e.value.label = StoreLabels::Anniversary;
    }
    // Removal comes after the labelling and leaves the line indexes of the remaining entries
    // untouched. Text that could not be read as a date is thus missing from this list, though the
    // card still has its line.
    entries.removeIf([](const Entry<DateComponents> &e) { return !e.value.value.isValid(); });
    return entries;
}

QList<ContactCardReader::Entry<QString>> ContactCardReader::relationEntries(const Context &ctx)
{
    auto entries = collect<QString>(ctx, StoreLabels::Kind::Relation, isRelationProperty,
                                    [&ctx](const VCardLine &l) { return l.text(ctx.version).trimmed(); });
    for (auto &e : entries) {
        if (!e.value.label.isEmpty())
            continue;
        const VCardLine &line = ctx.card.line(e.line);
        if (line.is(QLatin1String("RELATED"))) {
            const QStringList types = line.types();
            // PREF marks a preferred value and says nothing about the relation, so the first other
            // type becomes the label.
            for (const QString &t : types) {
                if (t != QLatin1String("PREF")) {
                    e.value.label = t.toLower();
                    break;
                }
            }
        } else if (!line.is(QLatin1String("X-ABRELATEDNAMES"))) {
            // The part after the last hyphen names the relation: "x-spouse" and
            // "x-evolution-spouse" both give "spouse".
            QString name = line.name().toLower();
            e.value.label = name.mid(name.lastIndexOf(QLatin1Char('-')) + 1);
        }
    }
    return entries;
}

QList<ContactCardReader::Entry<SocialProfile>> ContactCardReader::socialEntries(const Context &ctx)
{
    auto entries = collect<SocialProfile>(
        ctx, StoreLabels::Kind::Other, [](const VCardLine &l) { return l.is(QLatin1String("X-SOCIALPROFILE")); },
        [&ctx](const VCardLine &l) { return socialProfileOf(l, ctx.version); });
    return entries;
}

QList<ContactCardReader::Entry<InstantMessageAddress>> ContactCardReader::instantMessageEntries(const Context &ctx)
{
    // The label of an address: its group's X-ABLabel or HOME/WORK types.
    return collect<InstantMessageAddress>(ctx, StoreLabels::Kind::Email, isImProperty,
                                          [&ctx](const VCardLine &l) { return instantMessageOf(l, ctx.version); });
}

// A group card returns early with its name and members, leaving the contact as constructed. With
// withPhotoBytes false the photo is still reported through its fingerprint, but its data is not
// copied into the contact.
ContactCardReader::Result ContactCardReader::read(const VCard &card, bool withPhotoBytes)
{
    Result r;
    const Context ctx(card);
    // Kept in the card's own spelling, while member UIDs are case-folded by memberUid; comparing
    // the two needs the same folding on this side.
    r.uid = firstText(ctx, QLatin1String("UID"));
    r.isGroup = isGroupCard(card);
    if (r.isGroup) {
        r.groupName = firstText(ctx, QLatin1String("FN"));
        // Without a formatted name, the first part of N serves as the group's name.
        if (r.groupName.isEmpty()) {
            const qsizetype n = card.indexOf(QLatin1String("N"));
            if (n >= 0)
                r.groupName = component(card.line(n).components(ctx.version), 0);
        }
        const qsizetype end = card.endIndex();
        for (qsizetype i = 0; i < end; ++i) {
            const VCardLine &line = card.line(i);
            if (line.is(QLatin1String("MEMBER")) || line.is(QLatin1String("X-ADDRESSBOOKSERVER-MEMBER"))) {
                const QString uid = memberUid(line.text(ctx.version));
                if (!uid.isEmpty())
                    r.memberUids.append(uid);
            }
        }
        return r;
    }

    StoreContact &c = r.contact;
    const qsizetype n = card.indexOf(QLatin1String("N"));
    bool hasName = false;
    if (n >= 0) {
        const QStringList parts = card.line(n).components(ctx.version);
        c.setFamilyName(component(parts, 0));
        c.setGivenName(component(parts, 1));
        c.setMiddleName(component(parts, 2));
        c.setNamePrefix(component(parts, 3));
        c.setNameSuffix(component(parts, 4));
        // Looks at all parts, including any beyond the five stored above, so N counts as present
        // as soon as one part has text. An N line made only of separators counts as no name.
        for (const QString &p : parts)
            hasName = hasName || !p.trimmed().isEmpty();
    }
    const qsizetype org = card.indexOf(QLatin1String("ORG"));
    if (org >= 0) {
        const QStringList parts = card.line(org).components(ctx.version);
        c.setOrganizationName(component(parts, 0));
        c.setDepartmentName(component(parts, 1));
    }
    const QString kind = firstText(ctx, QLatin1String("KIND")).toLower();
    const QString showAs = firstText(ctx, QLatin1String("X-ABSHOWAS")).toUpper();
    const bool organization = kind == QLatin1String("org") || kind == QLatin1String("organization")
                              || showAs == QLatin1String("COMPANY");
    c.setContactType(organization ? StoreContact::Type::Organization : StoreContact::Type::Person);
    // Organizations never get a personal name from FN. Nor does a card whose FN merely repeats the
    // organization, where splitting would turn a two-word company into a given and a family name.
    // The organization name must be set before this comparison.
    if (!hasName && !organization) {
        const QString fn = firstText(ctx, QLatin1String("FN"));
        if (fn != c.organizationName())
            deriveNameFromFormatted(fn, c);
    }
    c.setNickname(firstText(ctx, QLatin1String("NICKNAME")));
    c.setJobTitle(firstText(ctx, QLatin1String("TITLE")));
    c.setNote(firstText(ctx, QLatin1String("NOTE")));
    c.setPreviousFamilyName(firstText(ctx, QLatin1String("X-MAIDENNAME")));
    c.setPhoneticGivenName(firstText(ctx, QLatin1String("X-PHONETIC-FIRST-NAME")));
    c.setPhoneticMiddleName(firstText(ctx, QLatin1String("X-PHONETIC-MIDDLE-NAME")));
    c.setPhoneticFamilyName(firstText(ctx, QLatin1String("X-PHONETIC-LAST-NAME")));
    c.setPhoneticOrganizationName(firstText(ctx, QLatin1String("X-PHONETIC-ORG")));

    const qsizetype bday = birthdayLine(card, false);
    if (bday >= 0)
        c.setBirthday(dateOf(card.line(bday), ctx.version));
    const qsizetype altBday = birthdayLine(card, true);
    if (altBday >= 0)
        c.setNonGregorianBirthday(dateOf(card.line(altBday), ctx.version));

    // Drops the line indexes, which the contact has no use for. The type comes from an
    // unparenthesised member access, so decltype gives the member's declared type, without the
    // const of the list.
    const auto values = [](const auto &entries) {
        using T = decltype(entries.first().value.value);
        QList<LabeledValue<T>> out;
        out.reserve(entries.size());
        for (const auto &e : entries)
            out.append(e.value);
        return out;
    };
    c.setPhoneNumbers(values(phoneEntries(ctx)));
    c.setEmailAddresses(values(emailEntries(ctx)));
    c.setUrlAddresses(values(urlEntries(ctx)));
    c.setPostalAddresses(values(postalEntries(ctx)));
    c.setDates(values(dateEntries(ctx)));
    c.setContactRelations(values(relationEntries(ctx)));
    c.setSocialProfiles(values(socialEntries(ctx)));
    c.setInstantMessageAddresses(values(instantMessageEntries(ctx)));

    const qsizetype photo = photoLine(card);
    if (photo >= 0) {
        r.photoFingerprint = card.line(photo).binaryFingerprint();
        // A fingerprint of 0 stands for no photo, even though a PHOTO line was found.
        r.hasPhoto = r.photoFingerprint != 0;
        if (withPhotoBytes)
            c.setImageData(card.line(photo).binary());
    }
    // Must stay behind the last setter, so that filling in the contact does not count as a change
    // to it.
    c.clearModified();
    return r;
}
