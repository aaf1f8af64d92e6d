#pragma once

#include <QString>
#include <QStringList>

class PersonObj;

// Which of the seven mailing states a person of the contact list is in
// during a mailing review. The states are shown, hidden and counted by
// their keys.
class MailingCat
{
public:
    // The keys in counting order: "notsel-auto", "notsel-manual",
    // "ok-auto", "ok-manual", "nf-auto", "nf-manual", "nf-person".
    static const QStringList &categoryKeys();
    // The index of a key in that order, -1 for any other text.
    static qsizetype categoryIndex(const QString &key);

    // No person: "nf-person"; a person without recipient record:
    // "notsel-auto".
    static QString mailingCategory(const PersonObj *person);
};
