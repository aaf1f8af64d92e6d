#pragma once

#include <QString>
#include <QStringList>

class ExportRecord;

// The lines of one contact in a printed list: the values of its field list
// (the company list for a company, the person list otherwise) in list order,
// each with a prefix by the print format, then the values the field keys do
// not name (further labels of its own, more addresses, dates).
//
// Formats: A (1) names the kind before a value under the contact's main
// label ("home" for persons, "work" for companies) and the whole field
// before others; B (2) names the whole field before every value; C (3)
// names only the label of values under another label.
class PrintContactLines
{
public:
    struct Settings
    {
        qint64 format = 1;
        QStringList fieldsPerson;
        QStringList fieldsCompany;
        // 0 outside a mailing, 1 text message, 2 e-mail.
        qint64 mailingType = 0;
    };

    static QStringList lines(const ExportRecord &record, const Settings &settings);

private:
    static void addListValue(QStringList &out, const ExportRecord &record, const QString &key, const QString &kind,
                             const QString &labelWord, const QString &mainLabelWord, qint64 format);
    static void addOverflow(QStringList &out, const ExportRecord &record, qint64 format);
    static QString valuePrefix(const QString &key, const QString &kind, const QString &labelWord,
                               const QString &mainLabelWord, qint64 format);
};
