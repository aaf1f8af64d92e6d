#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One content line of a vCard: group, property name, parameters and the raw
// value as it was written (unfolded, still escaped and encoded). A line read
// from a file keeps its original bytes and is written back byte for byte
// until something changes it; only changed and new lines are formatted anew.
class VCardLine
{
public:
    // A parameter; the name is empty for a 2.1 parameter written without one
    // ("TEL;HOME;VOICE:"). The value is unquoted.
    struct Parameter
    {
        QString name;
        QString value;
        bool operator==(const Parameter &) const = default;
    };

    VCardLine() = default;
    VCardLine(const QString &group, const QString &name);
    // A line that is not a property (blank, garbage); kept verbatim.
    static VCardLine opaque(const QByteArray &original);

    bool isProperty() const { return !m_name.isEmpty(); }
    const QString &group() const { return m_group; }
    void setGroup(const QString &group);
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    // Property names and parameter names compare without regard to case.
    bool is(QLatin1StringView name) const
    {
        return m_name.size() == name.size() && m_name.compare(name, Qt::CaseInsensitive) == 0;
    }
    bool isInGroup(const QString &group) const;

    const QList<Parameter> &parameters() const { return m_parameters; }
    void setParameters(const QList<Parameter> &parameters);
    QString parameter(QLatin1StringView name) const;
    void setParameter(QLatin1StringView name, const QString &value);
    void removeParameter(QLatin1StringView name);
    // The type words of the line, upper case: every value of every TYPE
    // parameter split at commas, and the 2.1 parameters without a name.
    QStringList types() const;
    bool hasType(QLatin1StringView type) const;
    // Removes the given type words (upper case) wherever they stand and
    // drops TYPE parameters left empty.
    void removeTypes(const QStringList &types);
    void addTypes(const QStringList &types, int version);

    const QByteArray &rawValue() const { return m_rawValue; }
    void setRawValue(const QByteArray &raw);

    // Decoded values for a card of the given version (21, 30 or 40).
    QString text(int version) const;
    QStringList components(int version) const;
    // The inline binary value (base64 or a data: URI); empty when the value
    // is a reference or text.
    QByteArray binary() const;
    bool hasInlineBinary() const;
    // VCardText::imageFingerprint of the inline binary value, taken from its
    // base64 text without decoding it.
    quint64 binaryFingerprint() const;
    bool isQuotedPrintable() const;

    void setText(const QString &text, int version);
    void setComponents(const QStringList &components, int version);
    void setBinary(const QByteArray &data, const QString &imageType, int version);
    // A URI value (web address, member reference) is written without text
    // escapes; line breaks cannot occur in one and are dropped.
    void setUri(const QString &uri, int version);

    // Unchanged lines keep the bytes they were read from.
    bool isModified() const { return m_original.isEmpty(); }
    const QByteArray &original() const { return m_original; }
    void setOriginal(const QByteArray &original) { m_original = original; }
    // The logical line without folding and without a line break.
    QByteArray format() const;

    // A mark the writer uses to find a line again after lines were inserted
    // or removed; not written anywhere.
    quint32 tag() const { return m_tag; }
    void setTag(quint32 tag) { m_tag = tag; }

private:
    QByteArray decodedBytes() const;
    QString decodedString() const;
    void setEncodedText(const QString &escaped, int version);
    void touch() { m_original.clear(); }

    QString m_group;
    QString m_name;
    QList<Parameter> m_parameters;
    QByteArray m_rawValue;
    QByteArray m_original;
    quint32 m_tag = 0;
};
