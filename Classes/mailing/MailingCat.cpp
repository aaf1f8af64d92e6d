/*
 * Derives a person's mailing state from the recipient record: statePerson tells selected, switched
 * off or gone, and the entries of a selected one decide between "ok" and "nf". The ending tells
 * whether the user had a hand in it. Nothing is stored, so the key follows each change of the
 * record.
 */
#include "mailing/MailingCat.h"

#include "contacts/PersonObj.h"
#include "mailing/MailingObj.h"

namespace {

QString selectedCategory(const MailingObj &mailing)
{
    const bool manual = mailing.determPerson() == 1;
    if (mailing.arrayAoN().isEmpty())
        return manual ? QStringLiteral("nf-manual") : QStringLiteral("nf-auto");
    // The choice of addresses counts as the user's here, while without entries only determPerson
    // decides.
    const bool touched = manual || mailing.determAoN() == 1 || mailing.determAoN() == 2;
    for (const MailingAonObj &entry : mailing.arrayAoN()) {
        // One entry in another state is enough: states 1 and 0 give "nf-auto" when nothing was
        // touched.
        if (entry.state() != 1)
            return touched ? QStringLiteral("nf-manual") : QStringLiteral("nf-auto");
    }
    return touched ? QStringLiteral("ok-manual") : QStringLiteral("ok-auto");
}

} // namespace

// categoryIndex() takes its numbers from this order, so moving a key changes the index of others.
const QStringList &MailingCat::categoryKeys()
{
    static const QStringList keys = {QStringLiteral("notsel-auto"), QStringLiteral("notsel-manual"),
                                     QStringLiteral("ok-auto"),     QStringLiteral("ok-manual"),
                                     QStringLiteral("nf-auto"),     QStringLiteral("nf-manual"),
                                     QStringLiteral("nf-person")};
    return keys;
}

qsizetype MailingCat::categoryIndex(const QString &key)
{
    return categoryKeys().indexOf(key);
}

QString MailingCat::mailingCategory(const PersonObj *person)
{
    if (!person)
        return QStringLiteral("nf-person");
    const std::shared_ptr<MailingObj> mailing = person->mailing();
    if (!mailing)
        return QStringLiteral("notsel-auto");
    switch (mailing->statePerson()) {
    case 1:
        return selectedCategory(*mailing);
    case 0:
        return mailing->determPerson() == 1 ? QStringLiteral("notsel-manual") : QStringLiteral("notsel-auto");
    case 9:
        return QStringLiteral("nf-person");
    default:
        return QStringLiteral("notsel-auto");
    }
}
