/*
 * Fills an entry from plain values: a null title, icon, code or description leaves the field's
 * empty default, while page is taken as given, null included.
 */
#include "settings/AppsObj.h"

AppsObj AppsObj::objWithTitle(const QString &title, const QString &icon, qint64 ios, qint64 mac,
                              const QString &appShort, const QString &desc, const QString &page)
{
    AppsObj obj;
    obj.title = title.isNull() ? obj.title : title;
    obj.icon = icon.isNull() ? obj.icon : icon;
    obj.ios = ios;
    obj.mac = mac;
    obj.appShort = appShort.isNull() ? obj.appShort : appShort;
    obj.desc = desc.isNull() ? obj.desc : desc;
    obj.page = page;
    return obj;
}
