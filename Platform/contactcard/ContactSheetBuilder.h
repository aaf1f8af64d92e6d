#pragma once

#include "contactcard/ContactSheet.h"

#include <QList>
#include <QString>

class VCard;

// Turns the stored cards of one contact (all linked cards of a unified
// contact) into a contact sheet. Every property is shown: the typed ones in
// their sections (phone numbers formatted for the region, addresses in
// their country's order, dates with or without year and day), every other
// one under "Other" with its property name. A value held by two linked
// cards shows once. Any thread.
class ContactSheetBuilder
{
public:
    // An empty region means the region of the system locale.
    static ContactSheet build(const QList<VCard> &cards, const QString &phoneRegion = QString());

    // Section titles, as shown.
    static QString titleName();
    static QString titlePhone();
    static QString titleEmail();
    static QString titleUrl();
    static QString titleAddress();
    static QString titleDates();
    static QString titleRelated();
    static QString titleSocial();
    static QString titleInstantMessage();
    static QString titleNote();
    static QString titleOther();

    // A date value as shown: a whole date in the locale's long form, a date
    // without year as day and month, a date without day as month and year;
    // the text itself when it is no date.
    static QString dateText(const QString &value);
};
