/*
 * Turns each request into one QtKeychain job and its outcome into a Result. The public calls pick
 * the job that fits; run() sets it up, starts it and returns, and the answer reaches done later
 * through the finished signal and resultOf(). Nothing is kept here between calls.
 */
#include "crypto/SecretStore.h"

#include <QObject>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace {

SecretStore::Result resultOf(const QKeychain::Job &job)
{
    SecretStore::Result result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = SecretStore::Status::Ok;
        // Only a read job brings a secret back; for a write or a delete the cast gives null and
        // the secret stays empty.
        if (const auto *read = qobject_cast<const QKeychain::ReadPasswordJob *>(&job))
            result.secret = read->textData();
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretStore::Status::NotFound;
        break;
    default:
        result.status = SecretStore::Status::Unavailable;
        result.error = job.errorString();
        break;
    }
    return result;
}

// Runs the job and answers through done while the context lives. The job
// deletes itself once it has finished.
void run(QKeychain::Job *job, const QString &key, QObject *context, SecretStore::Done done)
{
    job->setAutoDelete(true);
    // Never the library's own clear-text file in place of a secret store.
    job->setInsecureFallback(false);
    job->setKey(key);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [guard, done = std::move(done)](QKeychain::Job *finished) {
                         if (guard && done)
                             done(resultOf(*finished));
                     });
    // Started last, so that the key and the connection are in place before the job can finish.
    job->start();
}

} // namespace

void SecretStore::write(const QString &service, const QString &key, const QString &secret, QObject *context, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setTextData(secret);
    run(job, key, context, std::move(done));
}

void SecretStore::read(const QString &service, const QString &key, QObject *context, Done done)
{
    run(new QKeychain::ReadPasswordJob(service), key, context, std::move(done));
}

void SecretStore::remove(const QString &service, const QString &key, QObject *context, Done done)
{
    // Wraps done so that NotFound becomes a fresh Ok result without error text; Ok and Unavailable
    // pass through unchanged.
    run(new QKeychain::DeletePasswordJob(service), key, context, [done = std::move(done)](const Result &result) {
        if (!done)
            return;
        if (result.status != Status::NotFound) {
            done(result);
            return;
        }
        Result gone;
        gone.status = Status::Ok;
        done(gone);
    });
}
