/*
 * Computes which recipients go into which e-mail, and the slider that sets the maximum per e-mail.
 * numberOfEmails() and email() do the split; the page methods reuse them while the split is on, so
 * the tab and the e-mails cut the lists at the same places. sliderFor() and maximumForPosition()
 * convert in opposite directions on the grid from stepFor(). Nothing is kept between calls.
 */
#include "mailing/MailingSplit.h"

#include <cmath>

namespace {

// Stored text can yield a maximum of 0; at least 1 avoids a division by zero in numberOfEmails().
qint64 effectiveMaximum(const MailingSplit::Settings &settings)
{
    return std::max<qint64>(1, settings.maxNumber);
}

QStringList slice(const QStringList &list, qint64 from, qint64 to)
{
    // Clamping lets callers pass ranges that start before the list or run past its end; a range
    // wholly outside gives an empty list.
    const qint64 begin = std::clamp<qint64>(from, 0, list.size());
    const qint64 end = std::clamp<qint64>(to, begin, list.size());
    return list.mid(begin, end - begin);
}

} // namespace

qint64 MailingSplit::countedRecipients(const RecipientLists &lists, bool allAsBcc)
{
    return allAsBcc ? lists.all.size() : lists.total();
}

qint64 MailingSplit::numberOfEmails(const RecipientLists &lists, const Settings &settings)
{
    const qint64 counted = countedRecipients(lists, settings.allAsBcc);
    if (!settings.splitOn || counted == 0)
        return 1;
    const qint64 maximum = effectiveMaximum(settings);
    // Rounds up: 23 recipients with a maximum of 10 give 32 / 10 = 3.
    return (counted + maximum - 1) / maximum;
}

MailingSplit::Email MailingSplit::email(const RecipientLists &lists, const Settings &settings, qint64 k)
{
    Email mail;
    if (k < 1 || k > numberOfEmails(lists, settings))
        return mail;
    if (!settings.splitOn) {
        if (settings.allAsBcc)
            mail.bcc = lists.all;
        else
            mail = {lists.to, lists.cc, lists.bcc};
        return mail;
    }
    const qint64 maximum = effectiveMaximum(settings);
    const qint64 first = (k - 1) * maximum;
    const qint64 last = first + maximum;
    if (settings.allAsBcc) {
        mail.bcc = slice(lists.all, first, last);
        return mail;
    }
    // Positions in the sequence To, Cc, Bcc.
    const qint64 ccStart = lists.to.size();
    const qint64 bccStart = ccStart + lists.cc.size();
    // The block is shifted into each list's own positions. With 8 To, 5 Cc, 4 Bcc and a maximum of
    // 10, e-mail 2 covers 10 to 20: nothing from To, Cc from 2 on (3 entries) and all 4 Bcc.
    mail.to = slice(lists.to, first, last);
    mail.cc = slice(lists.cc, first - ccStart, last - ccStart);
    mail.bcc = slice(lists.bcc, first - bccStart, last - bccStart);
    return mail;
}

qint64 MailingSplit::numberOfPages(const RecipientLists &lists, const Settings &settings)
{
    return settings.splitOn ? numberOfEmails(lists, settings) : 1;
}

QStringList MailingSplit::pageEntries(const RecipientLists &lists, const Settings &settings, Shown shown, qint64 page)
{
    if (!settings.splitOn) {
        switch (shown) {
        case Shown::All:
            return lists.all;
        case Shown::To:
            return settings.allAsBcc ? QStringList() : lists.to;
        case Shown::Cc:
            return settings.allAsBcc ? QStringList() : lists.cc;
        case Shown::Bcc:
            return settings.allAsBcc ? lists.all : lists.bcc;
        }
    }
    const Email mail = email(lists, settings, page);
    switch (shown) {
    case Shown::All: {
        QStringList entries = mail.to + mail.cc + mail.bcc;
        return entries;
    }
    case Shown::To:
        return mail.to;
    case Shown::Cc:
        return mail.cc;
    case Shown::Bcc:
        return mail.bcc;
    }
    return {};
}

qint64 MailingSplit::stepFor(qint64 counted)
{
    if (counted < 20)
        return 2;
    if (counted < 100)
        return 5;
    if (counted < 200)
        return 10;
    return 25;
}

MailingSplit::Slider MailingSplit::sliderFor(qint64 counted, qint64 maxNumber)
{
    Slider slider;
    slider.step = stepFor(counted);
    const qint64 n = slider.step;
    // For 47 recipients and a maximum of 23 the step is 5, the maximum drops to 20 and the
    // position is 15 * 100 / 42 = 35.
    qint64 maximum = std::min(std::max<qint64>(maxNumber, 1), counted);
    maximum -= maximum % n;
    const qint64 ticks = counted / n;
    if (maximum < n) {
        maximum = 1;
        slider.position = 0;
    } else if (ticks == 1) {
        // This case also keeps counted - n, which is 0 for 2 recipients, out of the division
        // below.
        slider.position = 100;
    } else {
        slider.position = int((maximum - n) * 100 / (counted - n));
    }
    slider.ticks = int(ticks == 1 ? 2 : ticks);
    slider.maxNumber = maximum;
    return slider;
}

qint64 MailingSplit::maximumForPosition(qint64 counted, int position)
{
    // The inverse of sliderFor(): position 0 is one recipient per e-mail,
    // every other position the nearest multiple of the step on the same
    // scale that sliderFor() places a maximum on.
    const qint64 n = stepFor(counted);
    if (position <= 0 || counted <= n)
        return position <= 0 ? 1 : std::min(counted, n);
    const double steps = double(position) * double(counted - n) / 100.0 / double(n);
    // Position 35 with 47 recipients gives 2.94 steps, rounded to 3, and so 20 again. The cap
    // matters when rounding overshoots: 49 recipients at position 100 give 50, cut to 45.
    return std::min(counted - counted % n, n + n * qint64(std::llround(steps)));
}
