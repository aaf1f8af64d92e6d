#pragma once

#include "contacts/NameDisplaySettings.h"
#include "contacts/PersonObj.h"
#include "export/ExportObj.h"
#include "export/RunProgress.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>


class ContactStore;

// One export run without any window: reads every listed contact back from
// the store, builds its record, and writes the workbook or the CSV text in
// memory. The run holds its own copies of the contacts and the profile and
// reads only the thread-safe store, so it runs on a worker while the window
// shows its progress.
//
// Progress counts as the export window shows it: one step for the start,
// one per contact, and in the separated layout one more per written record
// (the planned total drops by the contacts that gave no record).
class ExportEngine
{
public:
    struct Input
    {
        QList<PersonObj> persons;
        ExportObj profile;
        // 0 normal export, 1 text-message mailing, 2 e-mail mailing.
        qint64 mailingMode = 0;
        // Container identifier to shown name.
        QHash<QString, QString> sourceNames;
        NameDisplaySettings names;
        const ContactStore *store = nullptr;
    };

    using Progress = RunProgress;

    enum class Status { Completed, Cancelled, Refused };

    struct Result
    {
        Status status = Status::Cancelled;
        // The file's bytes (workbook or UTF-8 text) of a completed run.
        QByteArray bytes;
        // Listed contacts the store no longer has; they are left out.
        qint64 missingContacts = 0;
        // Texts cut to the workbook's 32,767 characters, and values that fell
        // beyond its 256 columns.
        int truncatedTexts = 0;
        int refusedCells = 0;
        // Why a refused run wrote nothing.
        QString refusal;
    };

    // The planned number of progress steps for n contacts.
    static qint64 totalProgress(qsizetype contacts, const ExportObj &profile);

    // Why an export of this many contacts cannot be written at all, before it
    // starts (a workbook holds 65,535 contacts and 256 columns); empty when
    // it can.
    static QString refusalBeforeRun(qsizetype contacts, const ExportObj &profile, qint64 mailingMode);

    static Result run(const Input &input, Progress &progress);

private:
    static Result runCompact(const Input &input, Progress &progress);
    static Result runSeparated(const Input &input, Progress &progress);
};
