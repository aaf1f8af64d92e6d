#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>

class PersonObj;
class SearchTerms;
struct NameDisplaySettings;

// The texts of one loaded contact that the search field searches, folded
// for matching that ignores case and diacritics. They are folded once when
// the list loads (and again when the name settings change), so a keystroke
// folds only the typed text.
class SearchFields
{
public:
    // Which fields the search looks in (the search options).
    struct Options
    {
        bool names = false;
        bool phones = false;
        bool departments = false;
        bool postal = false;
        bool notes = false;
    };

    enum Field { name, phone, mail, department, company, address, notes, fieldCount };

    static SearchFields of(const PersonObj &person, const NameDisplaySettings &settings);
    // The fields of `count` records into `out`, all of them in one block.
    static void ofRange(const PersonObj *persons, qsizetype count, const NameDisplaySettings &settings,
                        SearchFields *out);
    // The fields of every record, in record order; a set cancel flag ends
    // the work early with an incomplete answer.
    static QList<SearchFields> ofAll(const QList<PersonObj> &persons, const NameDisplaySettings &settings,
                                     const std::atomic<bool> *cancel = nullptr);

    // A word list matches when every word occurs in one of the enabled
    // fields; a single text when it occurs whole in one of them. Words
    // that fold to nothing take no part; a list left without words
    // matches, a single text that folds to nothing does not.
    bool matches(const SearchTerms &terms, const Options &options) const;

    // One field's folded text.
    QStringView text(Field field) const
    {
        return QStringView(m_texts).sliced(m_ends[field], m_ends[field + 1] - m_ends[field]);
    }

private:
    bool occurs(const QString &foldedWord, const Options &options) const;

    // The folded fields one after the other. The list keeps tens of
    // thousands of them as long as it is shown: those made together share
    // one block, each holding its part of it.
    QString m_texts;
    // Field f is [m_ends[f], m_ends[f + 1]) of m_texts.
    std::array<qint32, fieldCount + 1> m_ends{};
};
