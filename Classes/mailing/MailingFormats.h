#pragma once

#include "mailing/MailingAonObj.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text formats of the mailing columns (tableMailing, tableMailDet).
// Writers strip the "£§" separators from values first, so no value can
// split an entry; readers are tolerant and skip what they cannot read.
class MailingFormats
{
public:
    // aon: "label£§:address£§:determSendType£§:sendType£§:state" entries
    // joined by "£§+"; an entry with other than five fields is skipped.
    static QString aonString(const QList<MailingAonObj> &entries);
    static QList<MailingAonObj> aonFromString(const QString &text);

    // split: "<0|1>/<maximum>"; anything else reads as off and 10.
    struct Split
    {
        bool on = false;
        qint64 maxNumber = 10;
    };
    static Split splitFromString(const QString &text);
    static QString splitString(bool on, qint64 maxNumber);

    // txgroup: "identifier£§:sendType" items joined by "£§-".
    struct GroupChoice
    {
        QString identifier;
        qint64 sendType = 1;

        bool operator==(const GroupChoice &) const = default;
    };
    static QList<GroupChoice> groupsFromString(const QString &text);
    static QString groupsString(const QList<GroupChoice> &groups);

    // txlabel: ">>label<<" items joined by "£§-"; the labels in order.
    static QStringList labelsFromString(const QString &text);
    static QString labelsString(const QStringList &labels);

    // attach and photos: ">n<" items joined by "/"; the numbers in order.
    static QList<qint64> numbersFromString(const QString &text);
    static QString numbersString(const QList<qint64> &numbers);
};
