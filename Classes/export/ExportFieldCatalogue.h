#pragma once

#include <QString>
#include <QStringList>

class ToolBox;

// The vocabulary of export and print: field keys ("compname", "phone-work",
// ...), their display names, the default and choosable field lists, the
// address part keys, the names of the output formats and the number of the
// newest export profile. The selection-list dialog, the export and print
// windows and the writers all use this one catalogue, reached through the
// shared services object.
//
// A field key is a single word or a kind and a label joined by "-"; a field
// list is keys joined by "£§-". Main thread only (the list operations set the
// shared mailing type).
class ExportFieldCatalogue
{
public:
    explicit ExportFieldCatalogue(ToolBox &toolBox);

    // Display name of a field key, an address part key or a label or kind
    // word; the empty text for a two-part text it does not know.
    static QString exportFieldName(const QString &key);

    // The field lists. all = true gives every choosable key, false the
    // defaults. In mailing mode they carry the mailing key of the mailing's
    // type; outside mailing mode they first set the shared mailing type to 0.
    QString allExportFields(bool all);
    QString allPrintFieldsPers(bool all);
    QString allPrintFieldsComp(bool all);

    // 0 separated, 1 compact 1, 2 compact 2; "??" for any other number.
    static QString nameOutputFormat(qint64 format);

    // The largest profile number over all modes; 0 when there is none or the
    // table cannot be read (reported).
    qint64 getMaxExportRunNr() const;

    // The address parts in the order the selection list offers them.
    static QStringList addressPartKeys();

    // The kinds of two-part keys, and the label words they pair with.
    static const QStringList &kinds();
    static bool isKind(const QString &word);
    // The store's text of a label word ("work", "iphone", ...).
    static QString labelWordText(const QString &word);

    static inline const QString mailingEmailKey = QStringLiteral("export-mailing-email");
    static inline const QString mailingSmsKey = QStringLiteral("export-mailing-sms");
    static inline const QString listSeparator = QStringLiteral("£§-");

private:
    // The mailing key of the current mode, or none; sets the mailing type to 0
    // outside mailing mode.
    QString mailingKeyForList();
    QString joined(const QStringList &before, const QStringList &after);

    ToolBox &m_toolBox;
};
