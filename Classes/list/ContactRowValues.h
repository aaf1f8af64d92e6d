#pragma once

#include "contacts/NameDisplaySettings.h"
#include "list/SearchFields.h"

#include <QString>

#include <array>

class PersonObj;

// What one row of the contact list shows, worked out from its record and
// the list's state without any view: the texts, the row state, the switch,
// the icons, the selection colour and the reuse identifier that carries
// every difference in the row's structure.
struct ContactRowValues
{
    // The list's state that the rows depend on.
    struct Context
    {
        qint64 s = 4;
        NameDisplaySettings names;
        bool photos = false;
        bool roundedPhotos = false;
        bool dark = false;
        bool mailingReview = false;
        bool switchMode = false;
        bool assignMode = false;
        QString groupToAssignId;
        QString sourceOfAssign;
        // The person in the right pane and the pane's mode.
        QString displayingPerson;
        qint64 personContentMode = -1;
        // Search hits are shown while the search field holds text.
        QString searchString;
        bool searchExact = false;
        SearchFields::Options options;
        // Review: 1 text messages, 2 e-mail; Cc and Bcc in use.
        qint64 mailingType = 2;
        bool activeCcBcc = false;
        // The record's container: it takes groups, its colour is shown,
        // and which icon it has (none, Exchange, Facebook, LinkedIn).
        bool containerTakesGroups = true;
        bool showColor = false;
        std::array<double, 4> color{0, 0, 0, 1};
        QString sourceIcon;
    };

    QString text;
    QString source;
    qint64 manually = 0;
    QString commentText;
    // Outside a review: 1 member of the group being assigned, 0 not, -1
    // cannot join it. In a review: 0 not selected, 1 in the mailing, 2 the
    // same for the selected row, 9 not found or an unusable address, 8 the
    // same for the selected row.
    qint64 assign = -1;
    bool isCurrent = false;
    bool hasPhoneMail = false;
    qint64 groups = -1;
    QString groupNames;
    bool ssGrouping = false;
    qint64 contactType = 0;
    qint64 editingStyle = 1;
    bool showColor = false;
    std::array<double, 4> color{0, 0, 0, 1};
    QString sourceIcon;
    // Full-list place of the row; used by its switch.
    qint64 allSection = -1;
    qint64 allRow = -1;

    static ContactRowValues of(const PersonObj &person, qint64 allSection, qint64 allRow, bool selected,
                               const Context &context);

    // The comment of search hits: matching numbers and addresses, the
    // department and company, snippets of the addresses and notes.
    static QString searchComment(const PersonObj &person, const Context &context);
    // The comment of a recipient in a review: the To addresses, then Cc
    // and Bcc.
    static QString recipientComment(const PersonObj &person, qint64 state, const QString &hits, const Context &context);

    bool switchShown(const Context &context) const;
    QString reuseIdentifier(const Context &context) const;
    // The row's selected background: the review's good and bad states, or
    // the accent colour (no components) otherwise.
    bool hasStateSelectionColor(const Context &context) const;
    std::array<double, 4> stateSelectionColor(bool dark) const;
};
