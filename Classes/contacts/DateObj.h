#pragma once

#include <QString>

class Archive;

// One yearly date of a person, such as the birthday. The person card fills
// the stored date and label; the birthday calculator fills and renews the
// derived display fields, which this record only holds. A value: copies
// are independent.
class DateObj
{
public:
    // "YYYY-MM-DD"; the year "8888" marks a date stored without a year.
    QString dateString10() const { return m_dateString10; }
    void setDateString10(const QString &dateString10) { m_dateString10 = dateString10; }
    // The label as stored in the contact; "wm_none" while it has none.
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString textDateLong() const { return m_textDateLong; }
    void setTextDateLong(const QString &textDateLong) { m_textDateLong = textDateLong; }
    QString textDateShort() const { return m_textDateShort; }
    void setTextDateShort(const QString &textDateShort) { m_textDateShort = textDateShort; }
    QString textDateContacts() const { return m_textDateContacts; }
    void setTextDateContacts(const QString &textDateContacts) { m_textDateContacts = textDateContacts; }
    QString formattedDate() const { return m_formattedDate; }
    void setFormattedDate(const QString &formattedDate) { m_formattedDate = formattedDate; }
    // The region formattedDate was made for; another current region makes
    // the calculator format again.
    QString formatRegion() const { return m_formatRegion; }
    void setFormatRegion(const QString &formatRegion) { m_formatRegion = formatRegion; }
    QString futureString10() const { return m_futureString10; }
    void setFutureString10(const QString &futureString10) { m_futureString10 = futureString10; }
    QString lastKnownYear() const { return m_lastKnownYear; }
    void setLastKnownYear(const QString &lastKnownYear) { m_lastKnownYear = lastKnownYear; }
    qint64 posBirthday() const { return m_posBirthday; }
    void setPosBirthday(qint64 posBirthday) { m_posBirthday = posBirthday; }
    QString sortString() const { return m_sortString; }
    void setSortString(const QString &sortString) { m_sortString = sortString; }
    qint64 eventAge() const { return m_eventAge; }
    void setEventAge(qint64 eventAge) { m_eventAge = eventAge; }
    bool display() const { return m_display; }
    void setDisplay(bool display) { m_display = display; }
    bool reminder() const { return m_reminder; }
    void setReminder(bool reminder) { m_reminder = reminder; }
    qint64 difference() const { return m_difference; }
    void setDifference(qint64 difference) { m_difference = difference; }
    qint64 zodiacWestern() const { return m_zodiacWestern; }
    void setZodiacWestern(qint64 zodiacWestern) { m_zodiacWestern = zodiacWestern; }
    qint64 zodiacChinese() const { return m_zodiacChinese; }
    void setZodiacChinese(qint64 zodiacChinese) { m_zodiacChinese = zodiacChinese; }

    // Only what the user edits enters the archive; the calculator's derived
    // fields change with today's date and must not look like an edit.
    void encodeWithCoder(Archive &coder) const;

    bool operator==(const DateObj &) const = default;

private:
    QString m_dateString10;
    QString m_label = QStringLiteral("wm_none");
    QString m_textDateLong;
    QString m_textDateShort;
    QString m_textDateContacts;
    QString m_formattedDate;
    QString m_formatRegion;
    QString m_futureString10;
    QString m_lastKnownYear;
    qint64 m_posBirthday = 1;
    QString m_sortString = QStringLiteral("5");
    qint64 m_eventAge = 0;
    bool m_display = true;
    bool m_reminder = true;
    qint64 m_difference = 0;
    qint64 m_zodiacWestern = 0;
    qint64 m_zodiacChinese = 0;
};
