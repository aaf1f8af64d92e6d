#pragma once

#include <QString>
#include <QtGlobal>

// One stored mailing, a row of tableMailing: its name, chosen groups and
// preferred labels, splitting, subject and message, attachments, photos and
// sending account, and the counts of its last review. The windows of a
// mailing all edit one record of this kind.
class TableMailingObj
{
public:
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // nrrun; -1 until known.
    qint64 runNr() const { return m_runNr; }
    void setRunNr(qint64 runNr) { m_runNr = runNr; }
    // The recipients count shown in the list of mailings (nrok as text).
    QString stat() const { return m_stat; }
    void setStat(const QString &stat) { m_stat = stat; }
    // 2, e-mail, the only type in use.
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    // txgroup: "<identifier>£§:<send type>" items joined by "£§-".
    QString groups() const { return m_groups; }
    void setGroups(const QString &groups) { m_groups = groups; }
    // txlabel: ">><label><<" items joined by "£§-", most preferred first.
    QString labels() const { return m_labels; }
    void setLabels(const QString &labels) { m_labels = labels; }
    QString subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = subject; }
    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    // ">n<" pool numbers joined by "/".
    QString attach() const { return m_attach; }
    void setAttach(const QString &attach) { m_attach = attach; }
    QString photos() const { return m_photos; }
    void setPhotos(const QString &photos) { m_photos = photos; }
    // 0: the user's mail program; 1: an SMTP account.
    qint64 accountType() const { return m_accountType; }
    void setAccountType(qint64 accountType) { m_accountType = accountType; }
    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    // photosize, in percent; 0 until loaded.
    qint64 sizePhoto() const { return m_sizePhoto; }
    void setSizePhoto(qint64 sizePhoto) { m_sizePhoto = sizePhoto; }
    bool allAsBcc() const { return m_allAsBcc; }
    void setAllAsBcc(bool allAsBcc) { m_allAsBcc = allAsBcc; }
    bool isHtml() const { return m_isHtml; }
    void setIsHtml(bool isHtml) { m_isHtml = isHtml; }
    // From the split column.
    bool splitOn() const { return m_splitOn; }
    void setSplitOn(bool splitOn) { m_splitOn = splitOn; }
    qint64 maxNumber() const { return m_maxNumber; }
    void setMaxNumber(qint64 maxNumber) { m_maxNumber = maxNumber; }
    // nrok and nrerror.
    qint64 counterOk() const { return m_counterOk; }
    void setCounterOk(qint64 counterOk) { m_counterOk = counterOk; }
    qint64 counterError() const { return m_counterError; }
    void setCounterError(qint64 counterError) { m_counterError = counterError; }

    // Back to the values of a fresh record, as before a load.
    void reset() { *this = TableMailingObj(); }

    bool operator==(const TableMailingObj &) const = default;

private:
    QString m_name = QStringLiteral("");
    qint64 m_runNr = -1;
    QString m_stat = QStringLiteral("");
    qint64 m_type = 2;
    QString m_groups = QStringLiteral("");
    QString m_labels = QStringLiteral("");
    QString m_subject = QStringLiteral("");
    QString m_message = QStringLiteral("");
    QString m_attach = QStringLiteral("");
    QString m_photos = QStringLiteral("");
    qint64 m_accountType = 0;
    QString m_accountId = QStringLiteral("");
    qint64 m_sizePhoto = 0;
    bool m_allAsBcc = false;
    bool m_isHtml = false;
    bool m_splitOn = false;
    qint64 m_maxNumber = 10;
    qint64 m_counterOk = 0;
    qint64 m_counterError = 0;
};
