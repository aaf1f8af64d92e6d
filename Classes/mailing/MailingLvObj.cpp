/*
 * Fills an entry from three strings; a null one, search included, leaves its field empty, not
 * null.
 */
#include "mailing/MailingLvObj.h"

MailingLvObj MailingLvObj::lvObjWithLabel(const QString &label, const QString &value, const QString &search)
{
    MailingLvObj lv;
    if (!label.isNull())
        lv.m_label = label;
    if (!value.isNull())
        lv.m_value = value;
    if (!search.isNull())
        lv.m_search = search;
    return lv;
}
