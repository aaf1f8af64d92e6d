#pragma once

#include "mail/MailMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files a run sends: the mailing's photos (first) and attachments from
// their pools in the data folder. Entry n of the attachment pool is the
// file "attach/file<n>.<ext>" and of the photo pool "import/file<n>.<ext>",
// the extension taken from the original name the pool keeps in the setting
// "attach-original<n>" or "import-original<n>", which is also the name
// the recipient sees. An entry whose file is missing is left out with a
// warning, never sent as another file.
struct DispatchFiles
{
    QList<MailMessage::Attachment> photos;
    QList<MailMessage::Attachment> attachments;
    QStringList warnings;

    // Entries ">n<" joined by "/".
    static QList<qint64> poolNumbers(const QString &entries);
    static DispatchFiles collect(const QString &attach, const QString &photos);
    // The mail program gets photos as files of their own, scaled to the
    // mailing's photo size (percent), written into folder; unreadable ones
    // are left out with a warning.
    void scalePhotosInto(const QString &folder, qint64 sizePhoto);
};
