/*
 * Connects the mail module's interface to the vmime classes that do the work.
 */
#include "mail/engine/EngineMailModule.h"

#include "mail/engine/MimeGenerator.h"
#include "mail/engine/SmtpSessionWorker.h"

QString EngineMailModule::generate(const MimeContent &content, QByteArray *bytes)
{
    return MimeGenerator::generate(content, bytes);
}

std::shared_ptr<SmtpWorker> EngineMailModule::startWorker(const SmtpAccount &account)
{
    return SmtpSessionWorker::start(account);
}

// The module's one entry; see MailModule::entryPoint.
extern "C" Q_DECL_EXPORT MailModule *vendaroMailModule1()
{
    // Made at the first call and kept by the module, so callers must not delete it.
    static EngineMailModule module;
    return &module;
}
