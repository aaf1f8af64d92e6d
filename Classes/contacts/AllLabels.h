#pragma once

#include "contacts/LabelsAllObj.h"

#include <QHash>
#include <QList>
#include <QString>

class ContactServices;
class LabelCensusMemo;

// The label census: over the contacts of every visible container, how many
// non-empty phone numbers and e-mail addresses carry each label.
class AllLabels
{
public:
    using LabelMap = QHash<QString, LabelsAllObj>;

    // Mode 1 phone numbers only, 2 e-mail addresses only, 0 both. Answers
    // [phone map, e-mail map]; a map not asked for stays empty.
    // With a memo, a census of the same inputs as its last one is answered
    // from it, and a new one is left in it.
    static QList<LabelMap> readAllLabels(qint64 mode, ContactServices *toolBox, LabelCensusMemo *memo = nullptr);

private:
    static void count(LabelMap &map, const QString &label);
};
