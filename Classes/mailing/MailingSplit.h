#pragma once

#include "mailing/RecipientLists.h"

#include <QStringList>

// How a mailing's recipients are split into e-mails. "At most N recipients
// per e-mail" counts every recipient of one e-mail, To, Cc and Bcc
// together: e-mail k takes the k-th block of N from the To list followed by
// the Cc list and the Bcc list (or from the all list when everyone goes as
// Bcc). Everything that counts e-mails or recipients (the maximum's slider,
// the number of e-mails, the pages of the recipients tab, the dispatch)
// comes from here, so what the tab shows is what is sent.
class MailingSplit
{
public:
    struct Settings
    {
        bool splitOn = false;
        qint64 maxNumber = 10;
        bool allAsBcc = false;
    };

    struct Email
    {
        QStringList to;
        QStringList cc;
        QStringList bcc;

        qsizetype size() const { return to.size() + cc.size() + bcc.size(); }
    };

    // Which list the recipients tab shows.
    enum class Shown { All, To, Cc, Bcc };

    // The recipients that one e-mail counts (M): all of them.
    static qint64 countedRecipients(const RecipientLists &lists, bool allAsBcc);
    // 1 with the split off (or nobody), else ceil(M / maximum).
    static qint64 numberOfEmails(const RecipientLists &lists, const Settings &settings);
    // The recipients of e-mail k (1-based); nothing outside 1..numberOfEmails.
    static Email email(const RecipientLists &lists, const Settings &settings, qint64 k);

    // Pages of the recipients tab: one per e-mail; page p shows e-mail p's
    // addresses of the shown list (every address with the split off).
    static qint64 numberOfPages(const RecipientLists &lists, const Settings &settings);
    static QStringList pageEntries(const RecipientLists &lists, const Settings &settings, Shown shown, qint64 page);

    // The maximum's slider (positions 0 to 100, stopping at its ticks).
    struct Slider
    {
        qint64 maxNumber = 10;
        int position = 0;
        int ticks = 2;
        // The step between ticks (N).
        qint64 step = 2;
    };
    static qint64 stepFor(qint64 counted);
    // The maximum brought to the slider's grid for M recipients (M >= 2).
    static Slider sliderFor(qint64 counted, qint64 maxNumber);
    // The maximum a slider position gives for M recipients (M >= 2).
    static qint64 maximumForPosition(qint64 counted, int position);
};
