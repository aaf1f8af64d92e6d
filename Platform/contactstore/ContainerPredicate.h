#pragma once

#include <QString>
#include <QStringList>

// Which containers a fetch returns; ofContact gives the container that
// holds a contact (for a linked contact, the one holding its first card).
class ContainerPredicate
{
public:
    enum class Kind { All, WithIdentifiers, OfContact, OfGroup };

    static ContainerPredicate all() { return ContainerPredicate(Kind::All, {}); }
    static ContainerPredicate withIdentifiers(const QStringList &identifiers)
    {
        return ContainerPredicate(Kind::WithIdentifiers, identifiers);
    }
    static ContainerPredicate ofContact(const QString &contactIdentifier)
    {
        return ContainerPredicate(Kind::OfContact, {contactIdentifier});
    }
    static ContainerPredicate ofGroup(const QString &groupIdentifier)
    {
        return ContainerPredicate(Kind::OfGroup, {groupIdentifier});
    }

    Kind kind() const { return m_kind; }
    const QStringList &identifiers() const { return m_identifiers; }

private:
    ContainerPredicate(Kind kind, const QStringList &identifiers)
        : m_kind(kind), m_identifiers(identifiers)
    {
    }
    Kind m_kind;
    QStringList m_identifiers;
};
