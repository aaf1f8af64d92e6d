#pragma once

#include "mailing/AddressChoice.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class MailingObj;
class PersonObj;
class StoreContact;
class TableMailingObj;
class ToolBox;

// The mailing services of the shared services object: the recipient
// counters, the automatic choice for one person, the names kept with a
// recipient, the next run number, and two small services of the mailing
// screens. ToolBox owns one and hands it out through mailingBox().
class MailingBox
{
public:
    // How counterForMailingObj() changes the counters.
    enum CounterMode : qint64 { Add = 0, Remove = 1, AddChecked = 8 };

    explicit MailingBox(ToolBox &toolBox);

    // Adds or removes one recipient's share of mailingCounterOk and
    // mailingCounterError. A selected recipient whose addresses were all
    // found is usable; a selected one without usable addresses, and one
    // whose contact is gone, is an error; a switched-off one counts
    // nowhere. Adding and removing always take the same share, so the
    // counters stay equal to a recount however often a recipient changes.
    void counterForMailingObj(const MailingObj *mailing, qint64 mode);
    // The share of one recipient: {usable, error}, each 0 or 1.
    static std::pair<qint64, qint64> counterShare(const MailingObj &mailing);

    // Gives the person the automatic choice again: membership through the
    // mailing's groups, the address of the most preferred label, counted
    // anew. `entriesChanged` runs after the entries changed (the detail
    // pane's To/Cc/Bcc lists), `done` at the end.
    void determineMailingAutomatic(PersonObj &person, const TableMailingObj &mailing,
                                   const std::function<void()> &entriesChanged = {},
                                   const std::function<void()> &done = {});

    // The display name of a contact (its name, else its first phone
    // number, else its first e-mail address, else "<invalid name>") and its
    // five names joined by "£§:". No contact gives "" and four separators.
    struct Names
    {
        QString displayName;
        QString names;
    };
    static Names namesForPerson(const StoreContact *contact);

    // The largest run number of tableMailing, 0 when there is none or the
    // query fails.
    qint64 getMaxMailingRunNr() const;

    // Takes "nf-person" out of the hidden mailing states ("areaHiddenMailing").
    static void removeNfPersonFromHiddenMailing();

private:
    ToolBox &m_toolBox;
};
