#pragma once

#include <QString>

#include <functional>

class QObject;

// The desktop's secret store (the Secret Service of GNOME or KDE, reached
// through QtKeychain): secrets kept by a service name and a key, outside
// the program's files. Every call answers once, later, on the thread that
// made it (the main thread), unless its context object is gone by then.
class SecretStore
{
public:
    enum class Status {
        Ok,
        // The store answered: it holds nothing under that key.
        NotFound,
        // No store answered, or it refused; error says what happened.
        Unavailable,
    };
    struct Result
    {
        Status status = Status::Unavailable;
        QString secret;
        QString error;
        bool ok() const { return status == Status::Ok; }
    };
    using Done = std::function<void(const Result &result)>;

    static void write(const QString &service, const QString &key, const QString &secret, QObject *context, Done done);
    static void read(const QString &service, const QString &key, QObject *context, Done done);
    // Removing what is not there counts as done.
    static void remove(const QString &service, const QString &key, QObject *context, Done done);
};
