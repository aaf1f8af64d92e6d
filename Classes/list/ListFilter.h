#pragma once

#include "list/LetteredIndex.h"
#include "list/SearchFields.h"
#include "list/ShownList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ContainersModel;
class PersonObj;

// One filter run of the contact list: from the full list, or narrowing the
// list being shown, it removes the rows of the wrong contact type, those the
// group filter hides, those of hidden mailing states and those the search
// text does not match. A pure computation over values handed to it, so it
// runs on a worker while the main thread keeps showing the previous list.
class ListFilter
{
public:
    // The settings a run reads, taken on the main thread when it starts.
    struct Settings
    {
        QString hiddenGroups;
        QStringList combinedGroups;
        bool inverted = false;
        QString hiddenMailing;
        QString hiddenSources;
        bool searchExact = false;
        SearchFields::Options options;
        bool assignMode = false;
        bool mailingMode = false;
        QString sourceOfAssign;
        bool firstSearchMailing = false;
    };

    // Entry counters behind the count text; a run from the full list starts
    // them from zero, a narrowing run adds to them.
    struct Counters
    {
        qint64 entriesTotal = 0;
        qint64 entriesRemoved = 0;
        qint64 entriedWrongCt = 0;
        bool groupFilteringExists = false;
        bool mailingFilteringExists = false;

        qint64 shown() const { return entriesTotal - entriesRemoved; }
        qint64 ofValid() const { return entriesTotal - entriedWrongCt; }
        bool operator==(const Counters &) const = default;
    };

    struct Input
    {
        LetteredIndex full;
        // Where a narrowing run starts; ignored when fromFull.
        ShownList start;
        bool fromFull = true;
        Counters counters;
        QList<PersonObj> persons;
        QList<PersonObj> notFoundPersons;
        QList<SearchFields> fields;
        QList<SearchFields> notFoundFields;
        std::shared_ptr<const ContainersModel> model;
        QString searchString;
        Settings settings;
        // The mailing category of a record in a review; must be safe to
        // call from the worker.
        std::function<QString(const PersonObj *)> mailingCategory;
        // The categories of the records (and of the not-found records) by
        // position, taken on the main thread where the recipients change;
        // where given they win over mailingCategory.
        QStringList categories;
        QStringList notFoundCategories;
    };

    enum class Outcome {
        Done,
        // Cancelled: nothing is to be published.
        Stopped,
        // The first run of a review met a stored group filter that would
        // hide recipients: the caller drops that filter and runs again.
        DropReviewGroupFilter,
    };

    struct Result
    {
        Outcome outcome = Outcome::Done;
        ShownList shown;
        Counters counters;
    };

    static inline const QString notInReviewCategory = QStringLiteral("ok-notsel");

    static Result run(const Input &input, const std::atomic<bool> *cancel = nullptr);

    // The words of a search text: at least two characters, exact search
    // off and more than one part when split at blanks; else none.
    static QStringList wordList(const QString &searchString, bool searchExact);

    // The record a position of a full-list section designates: the
    // not-found recipients for section 0 in a review, else the loaded
    // records. None outside the lists, and none for a record that lost its
    // container but still names a container entry.
    static const PersonObj *record(const QList<PersonObj> &persons, const QList<PersonObj> &notFoundPersons,
                                   bool mailingMode, qsizetype section, qint32 position);

private:
    enum class Verdict { Keep, WrongType, GroupFiltered, MailingFiltered, NoMatch, DropReviewFilter };
    struct Run;
    static Verdict judge(const Run &run, const Input &input, qsizetype section, qint32 position);
};
