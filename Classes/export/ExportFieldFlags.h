#pragma once

#include <QSet>
#include <QString>

// Which field keys a field list chooses, for the record builder: each key is
// tested as a whole entry of the list, and each kind ("phone-" or "fax-",
// "mail-", ...) by whether any chosen key belongs to it.
class ExportFieldFlags
{
public:
    static ExportFieldFlags fromFieldList(const QString &fields);

    bool field(const QString &key) const { return m_keys.contains(key); }
    bool anyPhoneOrFax() const { return m_anyPhoneOrFax; }
    bool anyMail() const { return m_anyMail; }
    bool anyUrl() const { return m_anyUrl; }
    bool anyIm() const { return m_anyIm; }
    bool anyAddress() const { return m_anyAddress; }
    bool anyDate() const { return m_anyDate; }

private:
    QSet<QString> m_keys;
    bool m_anyPhoneOrFax = false;
    bool m_anyMail = false;
    bool m_anyUrl = false;
    bool m_anyIm = false;
    bool m_anyAddress = false;
    bool m_anyDate = false;
};
