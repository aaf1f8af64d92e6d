/*
 * Supplies the field keys for exports and prints, the words shown for them, and the highest stored
 * export run number. A key is either a single word or a kind and a label joined by a hyphen. The
 * lists are written as space-separated literals, split into keys and put together by joined, which
 * inserts the mailing key when a mailing is on. exportFieldName takes a single key apart again to
 * find its localized words.
 */
#include "export/ExportFieldCatalogue.h"

#include "contactstore/StoreLabels.h"
#include "core/GlobalLoc.h"
#include "core/SqlStatement.h"
#include "core/ToolBox.h"
#include "export/ExportLabels.h"

#include <sqlite3.h>

namespace {

QString loc(const char *key)
{
    return GlobalLoc::localized(QString::fromLatin1(key));
}

// Each word with an upper-case first letter and the rest in lower case.
QString capitalised(const QString &text)
{
    QString out = text.toLower();
    // Only white space begins a new word, so "WEDDING day" becomes "Wedding Day", while a letter
    // after a hyphen stays in lower case.
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

// Keys must be parted by exactly one space: two in a row would yield an empty key, and a literal
// continued on the next line needs its trailing space, or two keys would merge into one.
QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(QLatin1Char(' '));
}

} // namespace

ExportFieldCatalogue::ExportFieldCatalogue(ToolBox &toolBox)
    : m_toolBox(toolBox)
{
}

const QStringList &ExportFieldCatalogue::kinds()
{
    static const QStringList list = split("phone fax mail address url im date");
    return list;
}

bool ExportFieldCatalogue::isKind(const QString &word)
{
    return kinds().contains(word);
}

QString ExportFieldCatalogue::labelWordText(const QString &word)
{
    // Goes from the word to the stored label and from there to the localized text; a word without
    // a label gives an empty string.
    const QString label = ExportLabels::labelForWord(word);
    return label.isEmpty() ? QString() : StoreLabels::localizedStringForLabel(label);
}

QString ExportFieldCatalogue::exportFieldName(const QString &key)
{
    if (key == mailingSmsKey)
        return loc("phone") + QStringLiteral(" (") + loc("mailing-title") + QLatin1Char(')');
    if (key == mailingEmailKey)
        return loc("mail") + QStringLiteral(" (") + loc("mailing-title") + QLatin1Char(')');

    const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
    if (hyphen < 0) {
        // A key without a hyphen is tried as a plain label word first; what is left after the
        // special case below serves as its own localization key.
        if (ExportLabels::isPlainLabelWord(key))
            return labelWordText(key);
        if (key == QLatin1String("socialProf"))
            return loc("Social network");
        return GlobalLoc::localized(key);
    }

    // "phone-work" splits into "phone" and "work" and is shown as the word for phone followed by
    // the word for work in brackets. Just the first hyphen counts, and an unknown kind or label
    // gives an empty name.
    const QString kind = key.left(hyphen);
    const QString label = key.mid(hyphen + 1);
    if (!isKind(kind))
        return QString();
    if (ExportLabels::isPlainLabelWord(label))
        return GlobalLoc::localized(kind) + QStringLiteral(" (") + labelWordText(label) + QLatin1Char(')');
    if (label == QLatin1String("anniversary"))
        return capitalised(StoreLabels::localizedStringForLabel(StoreLabels::Anniversary));
    if (label == QLatin1String("birthday"))
        return loc("birthday");
    return QString();
}

QString ExportFieldCatalogue::mailingKeyForList()
{
    if (!m_toolBox.mailingMode()) {
        // Asking for a field list has a side effect: outside mailing mode the stored type is reset
        // to 0, so a type set earlier does not linger in the tool box.
        m_toolBox.setMailingType(0);
        return QString();
    }
    switch (m_toolBox.mailingType()) {
    case 1:
        return mailingSmsKey;
    case 2:
        return mailingEmailKey;
    default:
        return QString();
    }
}

QString ExportFieldCatalogue::joined(const QStringList &before, const QStringList &after)
{
    QStringList keys = before;
    // The mailing key goes between the two parts, for example after "source groups" and ahead of
    // "compname"; with an empty first part it leads the list.
    const QString mailing = mailingKeyForList();
    if (!mailing.isEmpty())
        keys.append(mailing);
    keys.append(after);
    return keys.join(listSeparator);
}

QString ExportFieldCatalogue::allExportFields(bool all)
{
    if (all)
        return joined(split("source groups"),
                      split("compname last first middle prefix suffix phoneticF phoneticL nick jobTitle department "
                            "company phone-work phone-home phone-mobile phone-iphone phone-pager phone-other fax-work "
                            "fax-home fax-other mail-work mail-home mail-other address-work address-home "
                            "address-other url-work url-home url-other im-work im-home im-other socialProf "
                            "date-birthday date-anniversary date-other notes"));
    return joined({}, split("compname company phone-work phone-home phone-mobile phone-iphone phone-pager phone-other "
                            "fax-work fax-home fax-other mail-work mail-home mail-other address-work address-home "
                            "address-other"));
}

QString ExportFieldCatalogue::allPrintFieldsPers(bool all)
{
    if (all)
        return joined(split("groups"),
                      split("compname address-home nick jobTitle department company address-work address-other "
                            "phone-home phone-work phone-mobile phone-iphone phone-pager phone-other fax-home "
                            "fax-work fax-other mail-home mail-work mail-other url-home url-work url-other im-home "
                            "im-work im-other socialProf date-birthday date-anniversary date-other notes"));
    return joined({}, split("compname address-home company address-work address-other phone-home phone-work "
                            "phone-mobile phone-iphone phone-pager phone-other fax-home fax-work fax-other mail-home "
                            "mail-work mail-other"));
}

QString ExportFieldCatalogue::allPrintFieldsComp(bool all)
{
    // The full list holds the same keys as the one in allPrintFieldsPers, but puts company ahead
    // of the name and work entries ahead of home ones. The short list also has department, which
    // the short person list lacks.
    if (all)
        return joined(split("groups"),
                      split("company compname department address-work nick jobTitle address-home address-other "
                            "phone-work phone-home phone-mobile phone-iphone phone-pager phone-other fax-work "
                            "fax-home fax-other mail-work mail-home mail-other url-work url-home url-other im-work "
                            "im-home im-other socialProf date-birthday date-anniversary date-other notes"));
    return joined({}, split("company compname department address-work address-home address-other phone-work "
                            "phone-home phone-mobile phone-iphone phone-pager phone-other fax-work fax-home "
                            "fax-other mail-work mail-home mail-other"));
}

QString ExportFieldCatalogue::nameOutputFormat(qint64 format)
{
    switch (format) {
    case 0:
        return loc("export-separate");
    case 1:
        return loc("export-compact1");
    case 2:
        return loc("export-compact2");
    default:
        return QStringLiteral("??");
    }
}

qint64 ExportFieldCatalogue::getMaxExportRunNr() const
{
    sqlite3 *db = m_toolBox.database();
    SqlStatement statement(db, QStringLiteral("select max(nrExport) from tableExport"));
    if (!statement.isPrepared()) {
        Database::reportFailure(QStringLiteral("select from table export failed: %s"), db);
        return 0;
    }
    const int step = statement.step();
    // max over an empty table still gives one row, holding NULL, so a table without any runs takes
    // this path too.
    if (step == SQLITE_ROW)
        return statement.integer(0);
    if (step != SQLITE_DONE)
        Database::reportFailure(QStringLiteral("select from table export failed: %s"), db);
    return 0;
}

QStringList ExportFieldCatalogue::addressPartKeys()
{
    // ExcelSeparatedWriter compares "formatted" by its exact spelling and writes the whole address
    // into one wrapping cell; it passes each other key to the address's part lookup.
    return split("formatted Street City ZIP State Country CountryCode");
}
