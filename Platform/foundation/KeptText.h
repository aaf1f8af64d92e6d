#pragma once

#include <QByteArray>
#include <QString>

// Copies of values in blocks of their own, made by the thread that calls
// them. Values kept for the whole run but made on short-lived worker
// threads (amid the temporaries of a read or a caching) would each keep a
// page of those threads' freed memory resident; copied by the keeper in one
// go, they lie together and the freed pages can be given back.
// Null and empty values stay as they are: they hold no block.
inline QString keptText(const QString &text)
{
    return text.isEmpty() ? text : QString(text.constData(), text.size());
}

inline QByteArray keptBytes(const QByteArray &bytes)
{
    return bytes.isEmpty() ? bytes : QByteArray(bytes.constData(), bytes.size());
}
