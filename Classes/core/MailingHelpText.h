#pragma once

#include <QString>
#include <QtGlobal>

// The numbered steps of making a mailing list, which both the mailing
// window and the help window show; kept in the core so that the help
// window need not depend on the mailing.
class MailingHelpText
{
public:
    // Mode 1 for the mailing window, 0 for the help window.
    static QString helpTextCreateMailingList(qint64 mode, bool includingSms);
};
