#include "person/PersonDateEditor.h"

#include <QWheelEvent>

#include "person/PersonCardDates.h"

#include <QLocale>

namespace {

// The locale's short date with the whole year, so that no century is lost.
QString dateFormatWithYear()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

PersonDateEditor::PersonDateEditor(bool withYear, int currentYear, QWidget *parent)
    : QDateEdit(parent)
    , m_withYear(withYear)
{
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Not focused by the wheel: see wheelEvent.
    setFocusPolicy(Qt::StrongFocus);
    if (m_withYear) {
        // Qt's editor cannot show years below 100.
        setDateRange(QDate(100, 1, 1), QDate(currentYear, 12, 31));
        setDisplayFormat(dateFormatWithYear());
    } else {
        // 8888 is a leap year: a 29 February without year can be edited.
        setDateRange(QDate(placeholderYear, 1, 1), QDate(placeholderYear, 12, 31));
        setDisplayFormat(QStringLiteral("d MMMM"));
    }
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_showing)
            Q_EMIT proposedDate(date);
    });
}

void PersonDateEditor::showDateText(const QString &dateString10, const QDate &today)
{
    QDate date = PersonCardDates::dateOfText(dateString10);
    if (!date.isValid())
        date = today;
    if (!m_withYear)
        date = PersonCardDates::dateOfText(QStringLiteral("%1-%2").arg(placeholderYear).arg(
            PersonCardDates::textOfDate(date).mid(5)));
    m_showing = true;
    setDate(date);
    m_showing = false;
}

void PersonDateEditor::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}
