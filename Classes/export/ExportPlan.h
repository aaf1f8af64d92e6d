#pragma once

#include "export/ExportObj.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What one export run writes, fixed when it starts: the profile's file type
// and output format, the run's field keys, address parts and date styles,
// the mode of the export window and the names of the sources.
struct ExportPlan
{
    qint64 fileType = ExportObj::fileTypeExcel;
    qint64 outputFormat = ExportObj::outputSeparated;
    // 0 normal export, 1 text-message mailing, 2 e-mail mailing.
    qint64 mailingMode = 0;
    QStringList itemsWished;
    QStringList itemsAddrFields;
    QStringList itemsDates;
    QString separator;
    QString fileName;
    // Container identifier to shown name.
    QHash<QString, QString> sourceNames;

    // The lists of the profile: address parts only for separated output and
    // date styles only for CSV; "formatted" and "YYYY-MM-DD" when none.
    static ExportPlan fromProfile(const ExportObj &profile, qint64 mailingMode);

    bool isExcel() const { return fileType == ExportObj::fileTypeExcel; }
    bool isSeparated() const { return !isExcel() || outputFormat == ExportObj::outputSeparated; }
    bool isEmailMailing() const { return mailingMode == 2; }
    // The mailing item of the run's mode: the e-mail key in mode 2, the
    // text-message key in mode 1, none otherwise.
    QString mailingItem() const;
    bool isMailingItem(const QString &item) const { return !item.isEmpty() && item == mailingItem(); }
    // The shown name of a source; a source the store no longer has is shown
    // by its identifier.
    QString sourceName(const QString &containerId) const;
    // The worksheet's name: the profile name, "Vendaro" when empty.
    QString sheetName() const;

    // What an item of itemsWished is, worked out once per run rather than
    // once per contact by the writers.
    struct Item
    {
        QString key;
        bool mailing = false;
        bool address = false;
        bool date = false;
        bool source = false;
        bool social = false;
        bool notes = false;
    };
    QList<Item> wishedItems() const;

    // First part of a key ("phone" of "phone-work"), the key itself without "-".
    static QString kindOf(const QString &key);
};
