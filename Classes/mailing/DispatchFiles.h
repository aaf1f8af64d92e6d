#pragma once

#include "mail/MailMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files a run sends: the mailing's photos (first) and attachments, as
// their pools keep them in the data folder, each under the name the user
// imported it with. An entry no longer in its pool, or whose file is
// missing, is left out with a warning, never sent as another file.
struct DispatchFiles
{
    QList<MailMessage::Attachment> photos;
    QList<MailMessage::Attachment> attachments;
    QStringList warnings;

    // While attachments or photos are being imported the pools and the
    // mailing's lists are still changing: a run then waits.
    static bool importRunning();
    // attach and photos: the mailing's lists, ">n<" items joined by "/".
    static DispatchFiles collect(const QString &attach, const QString &photos);
    // The mail program gets photos as files of their own, scaled to the
    // mailing's photo size (percent), written into folder; unreadable ones
    // are left out with a warning.
    void scalePhotosInto(const QString &folder, qint64 sizePhoto);
    // The mail program names an attachment after its file: each one is
    // handed over as a copy under its imported name, in a subfolder of its
    // own (two files may share a name). Where no copy can be made the pool's
    // file goes, with the right bytes under its pool name.
    void copyAttachmentsInto(const QString &folder);
};
