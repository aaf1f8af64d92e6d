/*
 * Turns one contact's record into printable lines by walking the field list that suits the
 * contact. A key is split into kind and label, which choose the branch and, with the format, the
 * prefix. Mailing addresses are tried first, then lists, dates and plain text; the first branch
 * that fits ends the work on that key. Overflow values follow after the field list, and at the end
 * every line goes through ShownText::cut.
 */
#include "export/PrintContactLines.h"

#include "core/SharedBox.h"
#include "export/ExportFieldCatalogue.h"
#include "export/ExportRecord.h"
#include "export/ExportWords.h"
#include "foundation/ShownText.h"

namespace {

constexpr qint64 formatA = 1;
constexpr qint64 formatC = 3;

QString name(const QString &key)
{
    return ExportFieldCatalogue::exportFieldName(key);
}

bool isValueKind(const QString &kind)
{
    return kind == QLatin1String("phone") || kind == QLatin1String("fax") || kind == QLatin1String("mail")
           || kind == QLatin1String("url");
}

QStringList overflowEntries(const ExportRecord &record, const char *key)
{
    // Splitting an empty string would give a list with one empty entry, so an empty text returns
    // an empty list here.
    const QString text = record.text(QString::fromLatin1(key));
    return text.isEmpty() ? QStringList() : text.split(ExportRecord::overflowSeparator);
}

} // namespace

QString PrintContactLines::valuePrefix(const QString &key, const QString &kind, const QString &labelWord,
                                       const QString &mainLabelWord, qint64 format)
{
    // For a person the main label is "home". Format 1 gives "phone-home" the name of "phone" and
    // "phone-work" its full name; format 3 gives the first no prefix and the second the name of
    // "work"; format 2 uses the full name for both. A fax keeps its format 1 prefix in format 3,
    // so its number is still marked as a fax.
    const bool main = labelWord == mainLabelWord;
    const bool likeA = format == formatA || (format == formatC && kind == QLatin1String("fax"));
    if (likeA)
        return (main ? name(kind) : name(key)) + QStringLiteral(": ");
    if (format == formatC)
        return main ? QString() : name(labelWord) + QStringLiteral(": ");
    return name(key) + QStringLiteral(": ");
}

void PrintContactLines::addListValue(QStringList &out, const ExportRecord &record, const QString &key,
                                     const QString &kind, const QString &labelWord, const QString &mainLabelWord,
                                     qint64 format)
{
    if (kind == QLatin1String("address")) {
        if (labelWord != mainLabelWord)
            out.append(name(labelWord) + QLatin1Char(':'));
        for (const ExportAddress &address : record.addresses.value(key)) {
            for (const QString &line : address.formatted.split(QLatin1Char('\n'))) {
                if (!line.isEmpty() && line != QLatin1String(" "))
                    out.append(line);
            }
            // An empty line closes each address and separates it from the next address or field.
            out.append(QString());
        }
        return;
    }
    if (key == QLatin1String("socialProf")) {
        for (const ExportSocial &profile : record.socialProfiles)
            out.append(QStringLiteral("%1: %2").arg(profile.service, profile.username));
        return;
    }
    const QStringList values = record.valueLists.value(key);
    if (kind == QLatin1String("im")) {
        for (const QString &entry : values) {
            // An entry holds two parts, printed as "first: second", or as "first (label): second"
            // when the key names a label other than the main one; an entry of another shape is
            // dropped.
            const QStringList parts = entry.split(ExportRecord::imSeparator);
            if (parts.size() != 2)
                continue;
            if (labelWord.isEmpty() || labelWord == mainLabelWord)
                out.append(parts.at(0) + QStringLiteral(": ") + parts.at(1));
            else
                out.append(parts.at(0) + QStringLiteral(" (%1): ").arg(name(labelWord)) + parts.at(1));
        }
        return;
    }
    if (isValueKind(kind)) {
        const QString prefix = valuePrefix(key, kind, labelWord, mainLabelWord, format);
        for (const QString &value : values)
            out.append(prefix + value);
    }
}

QStringList PrintContactLines::lines(const ExportRecord &record, const Settings &settings)
{
    const bool company = record.text(QStringLiteral("isCompany")) == QLatin1String("1");
    const QStringList &fields = company ? settings.fieldsCompany : settings.fieldsPerson;
    const QString mainLabelWord = company ? QStringLiteral("work") : QStringLiteral("home");
    const qint64 format = settings.format;
    QStringList out;

    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &key = fields.at(i);
        if (!record.has(key))
            continue;
        // The mailing's key is handled before the list test, so the mailing addresses replace the
        // values that the record holds under that key.
        if (!record.mailing.isEmpty() && key == record.mailingKey) {
            for (const ExportMailingObj &address : record.mailing) {
                if (settings.mailingType == 2)
                    out.append(QStringLiteral("%1: %2, %3")
                                   .arg(ExportWords::sendTypeWord(address.sendType()), address.label(), address.value()));
                else
                    out.append(QStringLiteral("%1, %2").arg(address.label(), address.value()));
            }
            continue;
        }
        // Only the first hyphen splits: "phone-work" gives kind "phone" and label "work", while a
        // key without one is its own kind with an empty label.
        const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
        const QString kind = hyphen < 0 ? key : key.left(hyphen);
        const QString labelWord = hyphen < 0 ? QString() : key.mid(hyphen + 1);
        if (record.valueLists.contains(key) || record.addresses.contains(key) || key == QLatin1String("socialProf")) {
            addListValue(out, record, key, kind, labelWord, mainLabelWord, format);
            continue;
        }
        const QString text = record.text(key);
        if (kind == QLatin1String("date")) {
            const QStringList parts = text.split(ExportRecord::entrySeparator);
            if (parts.size() == 2)
                out.append(name(key) + QStringLiteral(": ") + parts.at(1));
            continue;
        }
        if (text.isEmpty())
            continue;
        // When a company's two name fields hold the same text and stand next to each other in the
        // list, only "compname" is printed. value() returns an empty string past either end, so
        // the first and last positions need no test.
        if (company && key == QLatin1String("company") && text == record.text(QStringLiteral("compname"))
            && (fields.value(i - 1) == QLatin1String("compname") || fields.value(i + 1) == QLatin1String("compname")))
            continue;
        // "compname" is bare in every format, and "company" is bare for a company or in format 1,
        // so a person's "company" has its field name in front in format 2 but not in 1 or 3.
        const bool bare = format == formatC || key == QLatin1String("compname")
                          || (key == QLatin1String("company") && (company || format == formatA));
        const QString prefix = bare ? QString() : name(key) + QStringLiteral(": ");
        if (key == QLatin1String("notes")) {
            // Cut before the split: a huge note of short lines would
            // otherwise become millions of lines to lay out.
            out.append(ShownText::cut(prefix + text).split(QLatin1Char('\n')));
            out.append(QString());
        } else {
            out.append(prefix + text);
        }
    }
    addOverflow(out, record, format);
    // The preview lays out every line; a card can hold texts of many
    // megabytes, which would hold the window for minutes.
    for (QString &line : out)
        line = ShownText::cut(line);
    return out;
}

void PrintContactLines::addOverflow(QStringList &out, const ExportRecord &record, qint64 format)
{
    auto labelled = [&out](const char *key, const ExportRecord &r) {
        for (const QStringList &parts : ExportRecord::overflowEntries(r.text(QString::fromLatin1(key)))) {
            if (parts.size() == 2)
                out.append(QStringLiteral("%1: %2").arg(SharedBox::textLabel(parts.at(0)), parts.at(1)));
        }
    };
    labelled("extended-phone", record);
    labelled("extended-mail", record);
    for (const ExportAddress &address : record.extendedAddresses) {
        if (format != formatC)
            out.append(SharedBox::textLabel(address.label) + QLatin1Char(':'));
        out.append(address.formatted.split(QLatin1Char('\n')));
    }
    labelled("extended-url", record);
    for (const QString &entry : overflowEntries(record, "extended-im")) {
        // The first separator ends the label, and the rest must then split into two parts. The
        // label may be empty, in which case the parentheses are left out.
        const qsizetype cut = entry.indexOf(ExportRecord::entrySeparator);
        if (cut < 0)
            continue;
        const QString label = entry.left(cut);
        const QStringList parts = entry.mid(cut + ExportRecord::entrySeparator.size()).split(ExportRecord::imSeparator);
        if (parts.size() != 2)
            continue;
        if (!label.isEmpty())
            out.append(QStringLiteral("%1 (%2): %3").arg(parts.at(0), SharedBox::textLabel(label), parts.at(1)));
        else
            out.append(QStringLiteral("%1: %2").arg(parts.at(0), parts.at(1)));
    }
    for (const QStringList &parts : ExportRecord::overflowEntries(record.text(QStringLiteral("extended-date")))) {
        // Date entries need three parts here: the first is the label and the third the text shown,
        // while the middle one is not printed.
        if (parts.size() == 3)
            out.append(QStringLiteral("%1: %2").arg(SharedBox::textLabel(parts.at(0)), parts.at(2)));
    }
}
