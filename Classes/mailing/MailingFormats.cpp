/*
 * Converts the mailing columns between their stored text and lists or small structs. Writers and
 * readers come in pairs that must agree on separators, marks and field order, so a change to one
 * side needs the same change to the other. The writers for groups and labels strip the separators
 * out of the values before joining, while the list readers drop items of the wrong shape and keep
 * going.
 */
#include "mailing/MailingFormats.h"

#include "core/StoredFormats.h"

namespace {

// Both marks are two characters long; labelsFromString() relies on that with its literal 2 and 4.
const QString labelOpen = QStringLiteral(">>");
const QString labelClose = QStringLiteral("<<");

} // namespace

QString MailingFormats::aonString(const QList<MailingAonObj> &entries)
{
    QStringList joined;
    for (const MailingAonObj &entry : entries) {
        // aonFromString() picks these up by position, so their order and the count of five are
        // part of the format.
        const QStringList fields = {entry.label(), entry.value(), QString::number(entry.determSendType()),
                                    QString::number(entry.sendType()), QString::number(entry.state())};
        joined.append(StoredFormats::joinEntries(fields, StoredFormats::fieldSeparator));
    }
    // The entries were built from cleaned values; joining them again keeps
    // their field separators.
    return joined.join(StoredFormats::joinSeparator);
}

QList<MailingAonObj> MailingFormats::aonFromString(const QString &text)
{
    QList<MailingAonObj> entries;
    for (const QString &item : StoredFormats::splitEntries(text, StoredFormats::joinSeparator)) {
        const QStringList fields = item.split(StoredFormats::fieldSeparator);
        if (fields.size() != 5)
            continue;
        MailingAonObj entry;
        entry.setLabel(fields.at(0));
        entry.setValue(fields.at(1));
        entry.setDetermSendType(fields.at(2).toLongLong());
        entry.setSendType(fields.at(3).toLongLong());
        entry.setState(fields.at(4).toLongLong());
        entries.append(entry);
    }
    return entries;
}

MailingFormats::Split MailingFormats::splitFromString(const QString &text)
{
    Split split;
    const QStringList parts = text.split(QLatin1Char('/'));
    // Exactly one slash is required. The empty text that MailingStore::insertMailing() stores has
    // none and gives the defaults, off and 10.
    if (parts.size() != 2)
        return split;
    const QString flag = parts.at(0).trimmed();
    // Besides a nonzero number, a leading Y or T in either case means on, so 1/25, yes/25 and
    // True/25 all read as on with 25.
    split.on = flag.toLongLong() != 0 || flag.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive)
               || flag.startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
    split.maxNumber = parts.at(1).trimmed().toLongLong();
    return split;
}

QString MailingFormats::splitString(bool on, qint64 maxNumber)
{
    return QStringLiteral("%1/%2").arg(on ? 1 : 0).arg(maxNumber);
}

QList<MailingFormats::GroupChoice> MailingFormats::groupsFromString(const QString &text)
{
    QList<GroupChoice> groups;
    for (const QString &item : StoredFormats::splitEntries(text, StoredFormats::listSeparator)) {
        // The last separator is the one before the send type; an earlier one would stay in the
        // identifier.
        const qsizetype separator = item.lastIndexOf(StoredFormats::fieldSeparator);
        GroupChoice choice;
        if (separator < 0) {
            choice.identifier = item;
        } else {
            choice.identifier = item.left(separator);
            const qint64 sendType = item.mid(separator + StoredFormats::fieldSeparator.size()).toLongLong();
            // Only 1 to 3 are accepted; 0, 7 or unreadable text becomes 1, which an item without a
            // separator gets too.
            choice.sendType = sendType >= 1 && sendType <= 3 ? sendType : 1;
        }
        if (!choice.identifier.isEmpty())
            groups.append(choice);
    }
    return groups;
}

QString MailingFormats::groupsString(const QList<GroupChoice> &groups)
{
    QStringList items;
    for (const GroupChoice &group : groups)
        items.append(StoredFormats::withoutSeparators(group.identifier) + StoredFormats::fieldSeparator
                     + QString::number(group.sendType));
    return items.join(StoredFormats::listSeparator);
}

QStringList MailingFormats::labelsFromString(const QString &text)
{
    QStringList labels;
    for (const QString &item : StoredFormats::splitEntries(text, StoredFormats::listSeparator)) {
        // An item shorter than its two marks matches nothing.
        if (item.size() < 4 || !item.startsWith(labelOpen) || !item.endsWith(labelClose))
            continue;
        // The item >>Work<< has 8 characters, so 4 are taken from position 2, giving Work.
        labels.append(item.mid(2, item.size() - 4));
    }
    return labels;
}

QString MailingFormats::labelsString(const QStringList &labels)
{
    QStringList items;
    for (const QString &label : labels)
        items.append(labelOpen + StoredFormats::withoutSeparators(label) + labelClose);
    return items.join(StoredFormats::listSeparator);
}

QList<qint64> MailingFormats::numbersFromString(const QString &text)
{
    QList<qint64> numbers;
    for (const QString &item : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (item.size() <= 2)
            continue;
        bool ok = false;
        // The first and last characters are cut off: >12< gives 12. The ok flag keeps unreadable
        // text from entering the list as 0.
        const qint64 number = item.mid(1, item.size() - 2).toLongLong(&ok);
        if (ok)
            numbers.append(number);
    }
    return numbers;
}

QString MailingFormats::numbersString(const QList<qint64> &numbers)
{
    QStringList items;
    for (qint64 number : numbers)
        items.append(QStringLiteral(">%1<").arg(number));
    return items.join(QLatin1Char('/'));
}
