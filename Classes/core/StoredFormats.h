#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Formats of values kept inside stored texts (database columns, settings)
// and the program's access to its settings.
//
// Lists and records inside one text are joined with separators beginning
// with "£§"; the next character tells the level. Values are never escaped,
// so writers join through joinEntries(), which strips every "£§" from the
// values first: no value can split a record. Lists of identifiers are tested
// by whole entries (entryExistsInList), never by substring, so that "12"
// is not found in "123£§-45".
//
// The separator constants are dynamically initialised: do not use them in
// initialisers of other static objects.
class StoredFormats
{
public:
    // Every separator begins with this mark.
    static inline const QString separatorMark = QStringLiteral("£§");
    // Between the entries of a list.
    static inline const QString listSeparator = QStringLiteral("£§-");
    // Between the fields of one entry.
    static inline const QString fieldSeparator = QStringLiteral("£§:");
    // Around and between the searchable forms of values ("£§?%@£§?").
    static inline const QString searchSeparator = QStringLiteral("£§?");
    // Between joined names and between the address entries of one contact.
    static inline const QString joinSeparator = QStringLiteral("£§+");
    // Between the program's own group identifiers of one contact.
    static inline const QString vdGroupSeparator = QStringLiteral("£§_");
    // Between records.
    static inline const QString recordSeparator = QStringLiteral("£§|");
    // Between the fields of a contact cache record.
    static inline const QString cacheFieldSeparator = QStringLiteral("£§c-");
    // Between the fields of a working entry of not-found recipients (never stored).
    static inline const QString notFoundFieldSeparator = QStringLiteral("£§*");
    // Between the parts of a sort key (blank, section sign, plus).
    static inline const QString sortKeySeparator = QStringLiteral(" §+");

    // Index value meaning "not in the list".
    static constexpr qsizetype notFound = -1;

    // The window place key for a screen layout, "%@-%@"; the screen frame
    // is the rectangle text "{{x, y}, {w, h}}" of the main screen.
    static inline const QString zeroRectText = QStringLiteral("{{0, 0}, {0, 0}}");
    static QString windowPlaceKey(const QString &fixedKey, const QString &screenFrameText);
    // The selection-list dialog keeps one place per mode: "%@-%@ %ld".
    static QString windowPlaceKeyWithMode(const QString &fixedKey, const QString &screenFrameText,
                                          qint64 mode);

    // Version integers: major × 100 + min(minor, 9) × 10 + min(patch, 9).
    static int versionInteger3FromString(const QString &versionText);
    static QString versionStringFromInteger(int versionInteger);

    // Search in a list sorted by exact code-unit comparison. Mode 1 inserts
    // the text where it keeps the order and returns that index; mode -1
    // removes the first equal text and returns its index; any other mode
    // only finds it. Not found gives notFound.
    static qsizetype binarySearchAlpha(QStringList &sortedList, int mode, const QString &text);

    // Settings access. Missing values read as 0, the empty text, an invalid
    // variant or an invalid date. Writes are not synchronised to disk.
    static qint64 getUserDefaultsInt(const QString &key);
    static void writeUserDefaultsIntValue(const QString &key, qint64 value);
    static QString getUserDefaultsString(const QString &key);
    static void writeUserDefaultsStringValue(const QString &key, const QString &value);
    static QVariant getUserDefaultsObject(const QString &key);
    static void writeUserDefaultsObject(const QString &key, const QVariant &object);
    static QDateTime getUserDefaultsDate(const QString &key);
    static void writeUserDefaultsDate(const QString &key, const QDateTime &date);
    // Stores the integer under the key plus one, synchronises and returns it.
    static qint64 increaseCounter(const QString &key);

    // Stored lists of values.
    static QString withoutSeparators(const QString &value);
    static QString joinEntries(const QStringList &values, const QString &separator);
    // The empty text is the empty list, not a list of one empty entry.
    static QStringList splitEntries(const QString &text, const QString &separator);
    // True when `entry` is one whole entry of the joined list `text`.
    static bool entryExistsInList(const QString &entry, const QString &text,
                                  const QString &separator);
};
