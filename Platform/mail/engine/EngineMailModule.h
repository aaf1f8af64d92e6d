#pragma once

#include "mail/MailModule.h"

// What the mail module gives the program: messages and SMTP sessions over
// vmime.
class EngineMailModule : public MailModule
{
public:
    QString generate(const MimeContent &content, QByteArray *bytes) override;
    std::shared_ptr<SmtpWorker> startWorker(const SmtpAccount &account) override;
};
