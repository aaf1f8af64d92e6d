#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class PersonObj;

// The seven category counters of a mailing review, one per mailing state
// key of MailingCat, in its order. Every change of a recipient is bracketed
// by the caller: the person is counted with -1 before and +1 after, so
// each person is counted once, in its current state.
class MailingCounters
{
public:
    static constexpr int categoryCount = 7;

    void reset() { m_counts.fill(0); }
    // Adds n to the counter of the person's current category.
    void counterMailing(const PersonObj *person, qint64 n);
    qint64 count(int index) const { return m_counts.at(size_t(index)); }
    const std::array<qint64, categoryCount> &counts() const { return m_counts; }

    // The texts and state of the review's footer bar.
    struct Footer
    {
        QString okText;
        // Empty when there is no error.
        QString errorText;
        bool continueEnabled = false;
    };
    // `notFoundRows` is the number of rows of the not-found section; when
    // it equals the errors, every error is a recipient that was not found.
    static Footer footerTexts(qint64 counterOk, qint64 counterError, qint64 notFoundRows);

private:
    std::array<qint64, categoryCount> m_counts{};
};
