#pragma once

#include <QDateEdit>

// The date editor of a date row of the person card, a widget of its cell.
// With year it edits day, month and year (the earliest year the editor can
// show up to the current year); without year only day and month, the year
// staying the placeholder 8888. Only the user's changes are reported.
class PersonDateEditor : public QDateEdit
{
    Q_OBJECT
public:
    static constexpr int placeholderYear = 8888;

    PersonDateEditor(bool withYear, int currentYear, QWidget *parent = nullptr);

    bool withYear() const { return m_withYear; }
    // Shows a ten-character date text; a text that is no date shows today.
    void showDateText(const QString &dateString10, const QDate &today);

Q_SIGNALS:
    void proposedDate(const QDate &date);

protected:
    // The wheel scrolls the card past an editor the user has not clicked
    // into; it never changes that date.
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_withYear;
    bool m_showing = false;
};
