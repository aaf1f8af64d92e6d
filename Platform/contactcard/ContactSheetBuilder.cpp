/*
 * Merges the cards of one contact into a single sheet of plain-text rows. build() walks the cards
 * in order, takes the name and the photo from the first card that yields each, and lets addCard()
 * add its rows to one shared CardParts. Within a card the entry readers run first and mark the
 * lines they took; a last pass over the lines sends what remains to the dates or to "Other". At
 * the end the sections that have rows are appended in a fixed order.
 */
#include "contactcard/ContactSheetBuilder.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/ContactFormatter.h"
#include "contactstore/PostalAddressFormatter.h"
#include "contactstore/StoreLabels.h"
#include "contactstore/VCard.h"
#include "foundation/DateFormatter.h"
#include "phone/PhoneNumbers.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ContactSheet", text);
}

// Properties shown in the header and the name section, or that only hold
// the card together; none of them goes under "Other".
const char *const kHandledProperties[] = {
    "BEGIN", "END", "VERSION", "UID", "PRODID", "REV", "N", "FN", "NICKNAME", "ORG", "TITLE", "NOTE", "PHOTO",
    "KIND", "X-ABSHOWAS", "X-ADDRESSBOOKSERVER-KIND", "X-ABLABEL", "X-ABADR", "X-MAIDENNAME",
    "X-PHONETIC-FIRST-NAME", "X-PHONETIC-MIDDLE-NAME", "X-PHONETIC-LAST-NAME", "X-PHONETIC-ORG",
};

// Lines with these names go through dateText() into the dates section instead of being listed as
// raw text under "Other".
const char *const kDateProperties[] = {"BDAY", "X-ALT-BDAY", "X-ABDATE", "ANNIVERSARY", "X-ANNIVERSARY",
                                       "X-EVOLUTION-ANNIVERSARY"};

bool isOneOf(const VCardLine &line, const char *const *names, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (line.is(QLatin1String(names[i])))
            return true;
    }
    return false;
}

// Takes the count from the array's type, so a name added to one of the tables above is covered
// without a number to keep in step.
template <size_t N>
bool isOneOf(const VCardLine &line, const char *const (&names)[N])
{
    return isOneOf(line, names, N);
}

// Collects the rows of one section over several cards, each value once.
class SectionRows
{
public:
    explicit SectionRows(QString title)
        : m_section{std::move(title), {}}
    {
    }
    // Blank values are dropped, so callers can offer every field without testing it. A repeat is a
    // row with the same label and the same value: one number labelled "home" on two cards gives
    // one row, but labelled "home" and "work" it gives two.
    void add(const QString &label, const QString &value)
    {
        if (value.trimmed().isEmpty())
            return;
        const ContactSheetRow row{label, value};
        if (!m_section.rows.contains(row))
            m_section.rows.append(row);
    }
    // An empty section is left out altogether, which is why ContactSheet::section() can return
    // null for a valid title and why isEmpty() can test the list alone.
    void appendTo(QList<ContactSheetSection> &sections) const
    {
        if (!m_section.rows.isEmpty())
            sections.append(m_section);
    }

private:
    ContactSheetSection m_section;
};

QString labelText(const QString &label, const QString &fallback)
{
    return label.isEmpty() ? fallback : StoreLabels::localizedStringForLabel(label);
}

// A plus sign anywhere in the number selects the international format; without one the number is
// formatted as national for the region. If formatting gives no result, the number is shown as it
// was stored.
QString phoneText(const QString &number, const QString &region)
{
    const auto format = number.contains(QLatin1Char('+')) ? PhoneNumbers::Format::International
                                                           : PhoneNumbers::Format::National;
    return PhoneNumbers::format(number, region, format).value_or(number);
}

// The user name gets its own line only if the URL does not already end with it. With the name
// "ann", a URL ending in "/ann" is shown alone, while one ending in "/id7" is shown below "ann".
// The comparison is case-sensitive, and if one of the two is empty the other is used.
QString socialText(const SocialProfile &profile)
{
    if (!profile.urlString.isEmpty() && !profile.username.isEmpty() && !profile.urlString.endsWith(profile.username))
        return profile.username + QLatin1Char('\n') + profile.urlString;
    return profile.urlString.isEmpty() ? profile.username : profile.urlString;
}

// Raw bytes cannot be shown as text, so the row tells only their number; %n lets the translation
// choose the plural form.
QString binaryText(const VCardLine &line)
{
    const qsizetype bytes = line.binary().size();
    return QCoreApplication::translate("ContactSheet", "(%n bytes of data)", nullptr, static_cast<int>(bytes));
}

// One instance serves all cards of a build, so repeats are dropped across cards and not just
// within one. The order of the members does not decide the order on the sheet; the list at the end
// of build() does.
struct CardParts
{
    SectionRows names{ContactSheetBuilder::titleName()};
    SectionRows phones{ContactSheetBuilder::titlePhone()};
    SectionRows emails{ContactSheetBuilder::titleEmail()};
    SectionRows urls{ContactSheetBuilder::titleUrl()};
    SectionRows addresses{ContactSheetBuilder::titleAddress()};
    SectionRows dates{ContactSheetBuilder::titleDates()};
    SectionRows related{ContactSheetBuilder::titleRelated()};
    SectionRows social{ContactSheetBuilder::titleSocial()};
    SectionRows instantMessages{ContactSheetBuilder::titleInstantMessage()};
    SectionRows note{ContactSheetBuilder::titleNote()};
    SectionRows other{ContactSheetBuilder::titleOther()};
};

void addNames(CardParts &parts, const StoreContact &c)
{
    parts.names.add(tr("prefix"), c.namePrefix());
    parts.names.add(tr("first name"), c.givenName());
    parts.names.add(tr("middle name"), c.middleName());
    parts.names.add(tr("last name"), c.familyName());
    parts.names.add(tr("suffix"), c.nameSuffix());
    parts.names.add(tr("nickname"), c.nickname());
    parts.names.add(tr("maiden name"), c.previousFamilyName());
    parts.names.add(tr("phonetic first name"), c.phoneticGivenName());
    parts.names.add(tr("phonetic middle name"), c.phoneticMiddleName());
    parts.names.add(tr("phonetic last name"), c.phoneticFamilyName());
    parts.names.add(tr("company"), c.organizationName());
    parts.names.add(tr("phonetic company"), c.phoneticOrganizationName());
    parts.names.add(tr("department"), c.departmentName());
    parts.names.add(tr("job title"), c.jobTitle());
}

// A BDAY line is a birthday whatever label it carries. For X-ALT-BDAY the calendar is added in
// lower case, so CALSCALE=CHINESE gives "birthday (chinese)".
QString dateLabelOf(const VCardLine &line, const ContactCardReader::Context &ctx)
{
    if (line.is(QLatin1String("BDAY")))
        return tr("birthday");
    if (line.is(QLatin1String("X-ALT-BDAY"))) {
        const QString calendar = line.parameter(QLatin1String("CALSCALE"));
        return calendar.isEmpty() ? tr("birthday") : tr("birthday (%1)").arg(calendar.toLower());
    }
    QString label = ctx.labelOf(line, StoreLabels::Kind::Date);
    // Without a label of its own, an anniversary property is called an anniversary, as its name
    // already says so. X-ABDATE says nothing about the kind of date and falls through to the plain
    // "date".
    if (label.isEmpty() && !line.is(QLatin1String("X-ABDATE")))
        label = StoreLabels::Anniversary;
    return labelText(label, tr("date"));
}

void addCard(CardParts &parts, const VCard &card, const QString &region)
{
    const ContactCardReader::Context ctx(card);
    const StoreContact contact = ContactCardReader::read(card, false).contact;
    // Indices of the lines an entry reader has used. A line is marked even when add() then drops
    // its row as blank or repeated; otherwise the last loop would bring it back under "Other".
    QSet<qsizetype> shown;
    const auto take = [&shown](qsizetype line) { shown.insert(line); };

    addNames(parts, contact);
    for (const auto &e : ContactCardReader::phoneEntries(ctx)) {
        take(e.line);
        parts.phones.add(labelText(e.value.label, tr("phone")), phoneText(e.value.value, region));
    }
    for (const auto &e : ContactCardReader::emailEntries(ctx)) {
        take(e.line);
        parts.emails.add(labelText(e.value.label, tr("e-mail")), e.value.value);
    }
    for (const auto &e : ContactCardReader::urlEntries(ctx)) {
        take(e.line);
        parts.urls.add(labelText(e.value.label, tr("web")), e.value.value);
    }
    for (const auto &e : ContactCardReader::postalEntries(ctx)) {
        take(e.line);
        parts.addresses.add(labelText(e.value.label, tr("address")),
                            PostalAddressFormatter::stringFromPostalAddress(e.value.value));
    }
    for (const auto &e : ContactCardReader::relationEntries(ctx)) {
        take(e.line);
        parts.related.add(labelText(e.value.label, tr("related")), e.value.value);
    }
    for (const auto &e : ContactCardReader::socialEntries(ctx)) {
        take(e.line);
        // The service name serves as the row's label here; the label of the entry itself is not
        // shown.
        parts.social.add(StoreLabels::localizedStringForService(e.value.value.service), socialText(e.value.value));
    }
    for (const auto &e : ContactCardReader::instantMessageEntries(ctx)) {
        take(e.line);
        const QString service = StoreLabels::localizedStringForService(e.value.value.service);
        // The empty fallback makes a missing label detectable, so the row shows the service alone
        // instead of a service followed by empty brackets. With a label it reads like "Jabber
        // (home)".
        const QString label = labelText(e.value.label, QString());
        parts.instantMessages.add(label.isEmpty() ? service : QStringLiteral("%1 (%2)").arg(service, label),
                                  e.value.value.username);
    }
    // The note has no label, so the same note on two cards becomes one row.
    parts.note.add(QString(), contact.note());

    const qsizetype end = card.endIndex();
    for (qsizetype i = 0; i < end; ++i) {
        const VCardLine &line = card.line(i);
        // TEL and the other properties with entry readers are not in the handled table on purpose
        // of this test: if a reader gave no entry for such a line, it is not marked and still
        // appears under "Other" or the dates. A property with its own place elsewhere on the sheet
        // must be added to the table, or it is shown twice.
        if (!line.isProperty() || shown.contains(i) || isOneOf(line, kHandledProperties))
            continue;
        if (isOneOf(line, kDateProperties)) {
            parts.dates.add(dateLabelOf(line, ctx), ContactSheetBuilder::dateText(line.text(card.version())));
            continue;
        }
        const QString value = line.hasInlineBinary() ? binaryText(line) : line.text(card.version());
        parts.other.add(line.name(), value);
    }
}

// Noon is used because a clock change can skip midnight in some time zones, while the formatter
// needs a time that exists on that day.
QString longDate(const QDate &date)
{
    return DateFormatter::withStyles(DateFormatter::LongStyle, DateFormatter::NoStyle)
        .stringFromDate(QDateTime(date, QTime(12, 0)));
}

QString templateDate(const QDate &date, const QString &skeleton)
{
    return DateFormatter::withTemplate(skeleton).stringFromDate(QDateTime(date, QTime(12, 0)));
}

} // namespace

// The titles are translated at each call, and ContactSheet::section() compares the translated
// text. Look a section up with these functions, not with the English words.
QString ContactSheetBuilder::titleName() { return tr("Name"); }
QString ContactSheetBuilder::titlePhone() { return tr("Phone"); }
QString ContactSheetBuilder::titleEmail() { return tr("E-mail"); }
QString ContactSheetBuilder::titleUrl() { return tr("Web"); }
QString ContactSheetBuilder::titleAddress() { return tr("Address"); }
QString ContactSheetBuilder::titleDates() { return tr("Dates"); }
QString ContactSheetBuilder::titleRelated() { return tr("Related names"); }
QString ContactSheetBuilder::titleSocial() { return tr("Social profiles"); }
QString ContactSheetBuilder::titleInstantMessage() { return tr("Instant messaging"); }
QString ContactSheetBuilder::titleNote() { return tr("Note"); }
QString ContactSheetBuilder::titleOther() { return tr("Other"); }

// Shows a date only as exactly as the card gives it: "1985-04-12" and "19850412T080000" as a full
// date, "--0412" as day and month, "1985-04" as month and year, "1985" unchanged and "--04" as a
// month. A value that fits no pattern, or fits one but is no real date, such as "1985-02-30",
// reaches the last line and is returned trimmed.
QString ContactSheetBuilder::dateText(const QString &value)
{
    // Basic and extended forms of 2.1, 3.0 and 4.0 cards; a time part is
    // not shown.
    static const QRegularExpression full(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(T.*)?$"));
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})(T.*)?$"));
    // The hyphen is required here, unlike in the two patterns above: "198504" matches none of them
    // and is shown as written.
    static const QRegularExpression noDay(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    static const QRegularExpression yearOnly(QStringLiteral("^(\\d{4})$"));
    static const QRegularExpression monthOnly(QStringLiteral("^--(\\d{2})$"));
    const QString text = value.trimmed();
    QRegularExpressionMatch m;
    if ((m = full.match(text)).hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (date.isValid())
            return longDate(date);
    } else if ((m = noYear.match(text)).hasMatch()) {
        // A leap year, so that a 29 February without year is a date.
        const QDate date(2000, m.captured(1).toInt(), m.captured(2).toInt());
        if (date.isValid())
            return templateDate(date, QStringLiteral("d-MMMM"));
    } else if ((m = noDay.match(text)).hasMatch()) {
        // The day 1 only completes the QDate; the template leaves it out of the text.
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), 1);
        if (date.isValid())
            return templateDate(date, QStringLiteral("MMMM-y"));
    } else if ((m = yearOnly.match(text)).hasMatch()) {
        return m.captured(1);
    } else if ((m = monthOnly.match(text)).hasMatch()) {
        // Year and day are placeholders that the template does not show. A month such as "--13"
        // makes the date invalid, and the text is returned as it is.
        const QDate date(2000, m.captured(1).toInt(), 1);
        if (date.isValid())
            return templateDate(date, QStringLiteral("MMMM"));
    }
    return text;
}

ContactSheet ContactSheetBuilder::build(const QList<VCard> &cards, const QString &phoneRegion)
{
    const QString region = phoneRegion.isEmpty() ? PhoneNumbers::defaultRegion() : phoneRegion;
    ContactSheet sheet;
    CardParts parts;
    for (const VCard &card : cards) {
        // Name and subtitle are always taken from the same card. While the name is still empty,
        // each further card replaces the subtitle as well, so if no card yields a name the last
        // card's subtitle stays.
        if (sheet.name.isEmpty()) {
            const ContactCardReader::Result read = ContactCardReader::read(card, true);
            sheet.name = ContactFormatter::stringFromContact(read.contact);
            QStringList lines;
            for (const QString &line : {read.contact.jobTitle(), read.contact.departmentName(),
                                        read.contact.organizationName()}) {
                // A line equal to the name is skipped, so a card shown under its organisation's
                // name does not repeat that name right below.
                if (!line.trimmed().isEmpty() && line != sheet.name)
                    lines.append(line);
            }
            sheet.subtitle = lines.join(QLatin1Char('\n'));
        }
        // The photo is chosen independently of the name and may come from another card. If the
        // photo line yields no data, the photo stays empty and the next card is tried.
        if (sheet.photo.isEmpty()) {
            const qsizetype photo = ContactCardReader::photoLine(card);
            if (photo >= 0)
                sheet.photo = card.line(photo).binary();
        }
        addCard(parts, card, region);
    }
    // This list sets the order of the sections on the sheet. A section added to CardParts must be
    // added here too, or its rows never reach the sheet.
    for (const SectionRows *rows : {&parts.names, &parts.phones, &parts.emails, &parts.urls, &parts.addresses,
                                    &parts.dates, &parts.related, &parts.social, &parts.instantMessages, &parts.note,
                                    &parts.other})
        rows->appendTo(sheet.sections);
    return sheet;
}
