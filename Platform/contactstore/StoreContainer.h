#pragma once

#include <QString>

// One container (address book): a folder of the store.
class StoreContainer
{
public:
    enum class Type { Local = 1, Exchange = 2, CardDav = 3 };

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    // "#RRGGBB" from the folder's color file; empty when it has none.
    QString color() const { return m_color; }
    void setColor(const QString &color) { m_color = color; }
    // Contacts and groups of a read-only folder cannot be changed.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    // Exchange containers hold no groups.
    bool acceptsGroups() const { return m_editable && m_type != Type::Exchange; }

private:
    QString m_identifier;
    QString m_name;
    Type m_type = Type::Local;
    QString m_color;
    bool m_editable = true;
};
