/*
 * Converts labels between stable keys, translated display text, vCard type words and X-ABLabel
 * text. One table, keyNames(), pairs the keys with English names that serve both as translation
 * source and as file text. Reading a card uses labelFromTypes and labelFromText; writing uses
 * typesForLabel and textForLabel, with labelTypes giving the words a new label replaces. Text that
 * matches no key passes through as a custom label. The lookup tables are built on first use and
 * only read after that.
 */
#include "contactstore/StoreLabels.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Points at the key constant in StoreLabels instead of copying it; the English name must be lower
// case, because textToKey() is searched with lower-cased text.
struct KeyName
{
    const QString *key;
    const char *english;
};

// The order here is also the order of allKeys(). A new label needs a row here and its English name
// in translatedName().
const QList<KeyName> &keyNames()
{
    static const QList<KeyName> names = {
        {&StoreLabels::Home, "home"},
        {&StoreLabels::Work, "work"},
        {&StoreLabels::Other, "other"},
        {&StoreLabels::Mobile, "mobile"},
        {&StoreLabels::Main, "main"},
        {&StoreLabels::Pager, "pager"},
        {&StoreLabels::HomeFax, "home fax"},
        {&StoreLabels::WorkFax, "work fax"},
        {&StoreLabels::OtherFax, "other fax"},
        {&StoreLabels::School, "school"},
        {&StoreLabels::HomePage, "homepage"},
        {&StoreLabels::Anniversary, "anniversary"},
    };
    return names;
}

// The context and text passed to translate() must match a marked entry exactly. A name missing
// from the list would not be extracted and would stay English in every language.
QString translatedName(const char *english)
{
    // The texts are listed here so that translation tools find them.
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("StoreLabels", "home"),      QT_TRANSLATE_NOOP("StoreLabels", "work"),
        QT_TRANSLATE_NOOP("StoreLabels", "other"),     QT_TRANSLATE_NOOP("StoreLabels", "mobile"),
        QT_TRANSLATE_NOOP("StoreLabels", "main"),      QT_TRANSLATE_NOOP("StoreLabels", "pager"),
        QT_TRANSLATE_NOOP("StoreLabels", "home fax"),  QT_TRANSLATE_NOOP("StoreLabels", "work fax"),
        QT_TRANSLATE_NOOP("StoreLabels", "other fax"), QT_TRANSLATE_NOOP("StoreLabels", "school"),
        QT_TRANSLATE_NOOP("StoreLabels", "homepage"),  QT_TRANSLATE_NOOP("StoreLabels", "anniversary"),
    };
    Q_UNUSED(texts);
    // Without a matching translation, Qt returns the English text itself.
    return QCoreApplication::translate("StoreLabels", english);
}

const QHash<QString, QString> &textToKey()
{
    // Searched with lower-cased text, so an entry containing a capital would never be found.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const KeyName &k : keyNames())
            m.insert(QString::fromLatin1(k.english), *k.key);
        // Names other writers use for the same labels.
        m.insert(QStringLiteral("cell"), StoreLabels::Mobile);
        m.insert(QStringLiteral("mobil"), StoreLabels::Mobile);
        m.insert(QStringLiteral("homefax"), StoreLabels::HomeFax);
        m.insert(QStringLiteral("workfax"), StoreLabels::WorkFax);
        m.insert(QStringLiteral("otherfax"), StoreLabels::OtherFax);
        // A bare "fax" becomes OtherFax, just as labelFromTypes() treats FAX with neither HOME nor
        // WORK.
        m.insert(QStringLiteral("fax"), StoreLabels::OtherFax);
        m.insert(QStringLiteral("home page"), StoreLabels::HomePage);
        return m;
    }();
    return map;
}

// The comparison is case-sensitive, so callers must pass the type words in upper case.
bool has(const QStringList &types, const char *word)
{
    return types.contains(QLatin1String(word));
}

} // namespace

QStringList StoreLabels::allKeys()
{
    QStringList out;
    for (const KeyName &k : keyNames())
        out.append(*k.key);
    return out;
}

// Matches the exact key only: "vd:home" is a key, while "home" and "VD:HOME" are not.
bool StoreLabels::isKey(const QString &label)
{
    for (const KeyName &k : keyNames()) {
        if (*k.key == label)
            return true;
    }
    return false;
}

QString StoreLabels::localizedStringForLabel(const QString &label)
{
    for (const KeyName &k : keyNames()) {
        if (*k.key == label)
            return translatedName(k.english);
    }
    return label;
}

QString StoreLabels::localizedStringForService(const QString &service)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("aim"), QStringLiteral("AIM")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("flickr"), QStringLiteral("Flickr")},
        {QStringLiteral("gadugadu"), QStringLiteral("Gadu-Gadu")},
        {QStringLiteral("googletalk"), QStringLiteral("Google Talk")},
        {QStringLiteral("icq"), QStringLiteral("ICQ")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("jabber"), QStringLiteral("Jabber")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("mastodon"), QStringLiteral("Mastodon")},
        {QStringLiteral("msn"), QStringLiteral("MSN")},
        {QStringLiteral("myspace"), QStringLiteral("MySpace")},
        {QStringLiteral("qq"), QStringLiteral("QQ")},
        {QStringLiteral("sinaweibo"), QStringLiteral("Sina Weibo")},
        {QStringLiteral("skype"), QStringLiteral("Skype")},
        {QStringLiteral("tencentweibo"), QStringLiteral("Tencent Weibo")},
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("xing"), QStringLiteral("XING")},
        {QStringLiteral("yahoo"), QStringLiteral("Yahoo!")},
        {QStringLiteral("yelp"), QStringLiteral("Yelp")},
    };
    // Spelling variants fold to one key: "Gadu-Gadu" and "gadu gadu" both become "gadugadu".
    QString key = service.toLower();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('-'));
    // An unknown service comes back as it was passed in, not in the folded form.
    return names.value(key, service);
}

QString StoreLabels::labelFromText(const QString &text)
{
    QString t = text.trimmed();
    // Both marks are four characters long and cannot overlap, so the length never goes negative.
    // "_$!<Home>!$_" has 12 characters, so mid(4, 4) leaves "Home", which the table then maps to
    // the home key.
    if (t.startsWith(QLatin1String("_$!<")) && t.endsWith(QLatin1String(">!$_")))
        t = t.mid(4, t.size() - 8);
    // A text that already is a key is kept; this test comes before lower-casing and is
    // case-sensitive.
    if (isKey(t))
        return t;
    const auto it = textToKey().constFind(t.toLower());
    if (it != textToKey().constEnd())
        return *it;
    // A custom label keeps its capitals; only the outer spaces and the wrapping are gone.
    return t;
}

// Specific words are tested before general ones, since a line may carry several: HOME with CELL
// gives Mobile, and HOME with WORK gives Home. The order of the words in the list does not matter.
QString StoreLabels::labelFromTypes(Kind kind, const QStringList &types)
{
    switch (kind) {
    case Kind::Phone:
        // FAX has to come first because it combines with HOME and WORK; tested later, HOME with
        // FAX would end up as plain Home.
        if (has(types, "FAX")) {
            if (has(types, "HOME"))
                return HomeFax;
            if (has(types, "WORK"))
                return WorkFax;
            return OtherFax;
        }
        if (has(types, "CELL") || has(types, "MOBILE"))
            return Mobile;
        if (has(types, "PAGER"))
            return Pager;
        if (has(types, "MAIN") || has(types, "MAIN-NUMBER"))
            return Main;
        break;
    case Kind::Url:
        if (has(types, "HOMEPAGE") || has(types, "X-HOMEPAGE"))
            return HomePage;
        break;
    default:
        break;
    }
    // For these kinds the type words never give a label, even if HOME or WORK is present.
    if (kind == Kind::Date || kind == Kind::Relation || kind == Kind::Other)
        return {};
    if (has(types, "HOME"))
        return Home;
    if (has(types, "WORK"))
        return Work;
    if (has(types, "OTHER"))
        return Other;
    if (has(types, "SCHOOL") || has(types, "X-SCHOOL"))
        return School;
    return {};
}

// Covers fewer labels than labelFromTypes() reads: Main, Other, School and HomePage give an empty
// list here, although their type words are understood on reading.
QStringList StoreLabels::typesForLabel(Kind kind, const QString &label)
{
    if (kind == Kind::Phone) {
        if (label == Mobile)
            return {QStringLiteral("CELL")};
        if (label == Pager)
            return {QStringLiteral("PAGER")};
        if (label == HomeFax)
            return {QStringLiteral("HOME"), QStringLiteral("FAX")};
        if (label == WorkFax)
            return {QStringLiteral("WORK"), QStringLiteral("FAX")};
        if (label == OtherFax)
            return {QStringLiteral("FAX")};
    }
    // Fax, mobile and pager labels on anything but a phone match nothing here and give an empty
    // list.
    if (kind == Kind::Phone || kind == Kind::Email || kind == Kind::Url || kind == Kind::Postal) {
        if (label == Home)
            return {QStringLiteral("HOME")};
        if (label == Work)
            return {QStringLiteral("WORK")};
    }
    return {};
}

// Lists every word labelFromTypes() looks at for the kind, including synonyms that typesForLabel()
// never writes, so that no old word survives a change of label.
QStringList StoreLabels::labelTypes(Kind kind)
{
    QStringList out = {QStringLiteral("HOME"), QStringLiteral("WORK"), QStringLiteral("OTHER"),
                       QStringLiteral("SCHOOL"), QStringLiteral("X-SCHOOL")};
    if (kind == Kind::Phone) {
        // These outrank HOME and WORK on reading: a MOBILE left beside a new WORK would still read
        // as Mobile.
        out << QStringLiteral("CELL") << QStringLiteral("MOBILE") << QStringLiteral("FAX")
            << QStringLiteral("PAGER") << QStringLiteral("MAIN") << QStringLiteral("MAIN-NUMBER");
    }
    if (kind == Kind::Url)
        out << QStringLiteral("HOMEPAGE") << QStringLiteral("X-HOMEPAGE");
    return out;
}

// Uses the untranslated name so that the file does not depend on the user's language. HomeFax
// gives "home fax", which labelFromText() turns back into HomeFax.
QString StoreLabels::textForLabel(const QString &label)
{
    for (const KeyName &k : keyNames()) {
        if (*k.key == label)
            return QString::fromLatin1(k.english);
    }
    return label;
}
