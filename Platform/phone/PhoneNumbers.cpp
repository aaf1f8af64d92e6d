#include "phone/PhoneNumbers.h"

#include "phone/PhoneModule.h"

#include <QLocale>

std::optional<QString> PhoneNumbers::format(const QString &number, const QString &region, Format format)
{
    // Without its module no number can be read: each is shown as typed.
    PhoneModule *module = PhoneModule::shared();
    return module ? module->format(number, region, format) : std::nullopt;
}

QString PhoneNumbers::defaultRegion()
{
    const QLocale::Territory territory = QLocale::system().territory();
    if (territory == QLocale::AnyTerritory)
        return QStringLiteral("ZZ");
    return QLocale::territoryToCode(territory);
}
