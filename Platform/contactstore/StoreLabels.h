#pragma once

#include <QString>
#include <QStringList>

// Stable keys of the common labels, their shown texts, and how they map to
// the type words and X-ABLabel texts of vCards. A label that is not one of
// the keys is a custom label and is shown as it is.
class StoreLabels
{
public:
    inline static const QString Home = QStringLiteral("vd:home");
    inline static const QString Work = QStringLiteral("vd:work");
    inline static const QString Other = QStringLiteral("vd:other");
    inline static const QString Mobile = QStringLiteral("vd:mobile");
    inline static const QString Main = QStringLiteral("vd:main");
    inline static const QString Pager = QStringLiteral("vd:pager");
    inline static const QString HomeFax = QStringLiteral("vd:homefax");
    inline static const QString WorkFax = QStringLiteral("vd:workfax");
    inline static const QString OtherFax = QStringLiteral("vd:otherfax");
    inline static const QString School = QStringLiteral("vd:school");
    inline static const QString HomePage = QStringLiteral("vd:homepage");
    inline static const QString Anniversary = QStringLiteral("vd:anniversary");

    // Which kind of property a label belongs to; the type words differ.
    enum class Kind { Phone, Email, Url, Postal, Date, Relation, Other };

    static QStringList allKeys();
    static bool isKey(const QString &label);

    // The text shown for a label: the translated name of a key, or the
    // custom text itself.
    static QString localizedStringForLabel(const QString &label);
    // The shown name of an instant-message or social-profile service.
    static QString localizedStringForService(const QString &service);

    // The label of an X-ABLabel text: a key when the text names a common
    // label (in English, any case, also in the "_$!<…>!$_" wrapping some
    // writers use), the text itself otherwise.
    static QString labelFromText(const QString &text);
    // The label that a line's type words give, or empty.
    static QString labelFromTypes(Kind kind, const QStringList &upperTypes);
    // The type words that express a label, or empty when it needs an
    // X-ABLabel line.
    static QStringList typesForLabel(Kind kind, const QString &label);
    // The type words that carry a label and are replaced when it changes.
    static QStringList labelTypes(Kind kind);
    // The text written to X-ABLabel for a label.
    static QString textForLabel(const QString &label);
};
