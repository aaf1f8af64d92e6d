/*
 * A small value built through the named factories, the constructor being private, so the kind and
 * its identifiers are set together.
 */
#pragma once

#include <QString>
#include <QStringList>

// Which contacts a fetch returns.
class ContactPredicate
{
public:
    enum class Kind { All, WithIdentifiers, InContainer, InGroup };

    static ContactPredicate all() { return ContactPredicate(Kind::All, {}); }
    static ContactPredicate withIdentifiers(const QStringList &identifiers)
    {
        return ContactPredicate(Kind::WithIdentifiers, identifiers);
    }
    static ContactPredicate inContainer(const QString &containerIdentifier)
    {
        return ContactPredicate(Kind::InContainer, {containerIdentifier});
    }
    static ContactPredicate inGroup(const QString &groupIdentifier)
    {
        return ContactPredicate(Kind::InGroup, {groupIdentifier});
    }

    Kind kind() const { return m_kind; }
    // To be read along with kind(): empty for All, the caller's list for WithIdentifiers (which
    // may be empty without turning into All), and exactly one entry for InContainer and InGroup.
    const QStringList &identifiers() const { return m_identifiers; }

private:
    ContactPredicate(Kind kind, const QStringList &identifiers)
        : m_kind(kind), m_identifiers(identifiers)
    {
    }
    Kind m_kind;
    QStringList m_identifiers;
};
