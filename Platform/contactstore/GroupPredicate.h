/*
 * Pairs a kind with a list of strings whose meaning depends on it: empty for All, the given
 * identifiers for WithIdentifiers, exactly one container identifier for InContainer. The private
 * constructor leaves the three factory functions to keep that pairing.
 */
#pragma once

#include <QString>
#include <QStringList>

// Which groups a fetch returns.
class GroupPredicate
{
public:
    enum class Kind { All, WithIdentifiers, InContainer };

    static GroupPredicate all() { return GroupPredicate(Kind::All, {}); }
    static GroupPredicate withIdentifiers(const QStringList &identifiers)
    {
        return GroupPredicate(Kind::WithIdentifiers, identifiers);
    }
    static GroupPredicate inContainer(const QString &containerIdentifier)
    {
        return GroupPredicate(Kind::InContainer, {containerIdentifier});
    }

    Kind kind() const { return m_kind; }
    // Check kind() before reading these.
    const QStringList &identifiers() const { return m_identifiers; }

private:
    GroupPredicate(Kind kind, const QStringList &identifiers)
        : m_kind(kind), m_identifiers(identifiers)
    {
    }
    Kind m_kind;
    QStringList m_identifiers;
};
