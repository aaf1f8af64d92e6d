/*
 * Splits a field list once into a set of whole keys plus one flag per kind, so later tests need no
 * text search.
 */
#include "export/ExportFieldFlags.h"

#include "export/ExportFieldCatalogue.h"

ExportFieldFlags ExportFieldFlags::fromFieldList(const QString &fields)
{
    ExportFieldFlags flags;
    for (const QString &key : fields.split(ExportFieldCatalogue::listSeparator, Qt::SkipEmptyParts)) {
        flags.m_keys.insert(key);
        // Fax keys raise the phone flag too, because the record builder reads both from a
        // contact's phone numbers.
        flags.m_anyPhoneOrFax |= key.startsWith(QLatin1String("phone-")) || key.startsWith(QLatin1String("fax-"));
        flags.m_anyMail |= key.startsWith(QLatin1String("mail-"));
        flags.m_anyUrl |= key.startsWith(QLatin1String("url-"));
        flags.m_anyIm |= key.startsWith(QLatin1String("im-"));
        flags.m_anyAddress |= key.startsWith(QLatin1String("address-"));
        flags.m_anyDate |= key.startsWith(QLatin1String("date-"));
    }
    return flags;
}
