#pragma once

#include <QString>

// A group of one container. A new group gets its identifier when a save
// request adds it.
class StoreGroup
{
public:
    StoreGroup() = default;
    StoreGroup(const QString &identifier, const QString &name)
        : m_identifier(identifier), m_name(name)
    {
    }

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_identifier;
    QString m_name;
};
