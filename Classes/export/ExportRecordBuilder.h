#pragma once

#include "contacts/NameDisplaySettings.h"
#include "contactstore/ContactKey.h"
#include "export/ExportFieldFlags.h"
#include "export/ExportRecord.h"
#include "export/ExportRunCounters.h"

#include <QList>

#include <optional>
#include <vector>

class ContactStore;
class PersonObj;
class StoreContact;

// Reads a listed person back from the contact store and flattens the
// contact into a record of field keys (ExportRecord). The first value under
// each standard label goes to the label's key; further values and values
// under other labels become overflow entries, counted per run so that the
// separated layouts can reserve their columns. The print window's records
// differ: every value under a standard label stays with its key, a company
// is read with the company field list, and the source and company flag are
// always stored.
//
// One builder per run. It reads only its own settings and the thread-safe
// store, so a worker may use it.
class ExportRecordBuilder
{
public:
    enum class Purpose { Export, Print };

    struct Settings
    {
        Purpose purpose = Purpose::Export;
        // 0 outside a mailing, 1 text-message mailing, 2 e-mail mailing.
        qint64 mailingType = 0;
        // The CSV separator of an export ("," or ";"), empty for Excel.
        QString separator;
        // Dates carry their formatted text too (always for print).
        bool datesFormatted = false;
        // The chosen fields; for print, those of persons.
        ExportFieldFlags flags;
        // Print only: the fields of companies.
        ExportFieldFlags companyFlags;
        // How the list names a person, for contacts without a name.
        NameDisplaySettings names;
    };

    ExportRecordBuilder(const ContactStore *store, const Settings &settings);

    // The record of the person; nothing when the store no longer has the
    // contact. The record may be empty.
    std::optional<ExportRecord> allocDictPersonOfAddressBookContact(const PersonObj &person);
    // The record of a contact already fetched (with fetchKeys()), raising
    // the given counters; safe to call from several threads at once with
    // counters of their own.
    ExportRecord recordOfContact(const StoreContact &contact, const PersonObj &person,
                                 ExportRunCounters &counters) const;

    // The records of persons [from, to), in their order; none for a contact
    // the store no longer has. The contacts come from the store in one fetch
    // and their records are built on every core; the builder's counters take
    // in what they met.
    std::vector<std::optional<ExportRecord>> recordsOfPersons(const QList<PersonObj> &persons, qsizetype from,
                                                              qsizetype to);
    // A good number of persons to hand to recordsOfPersons at once.
    static constexpr qsizetype batchSize = 4096;

    const ExportRunCounters &counters() const { return m_counters; }
    // Raises the builder's counters to those met elsewhere.
    void mergeCounters(const ExportRunCounters &other);
    static ContactKeys fetchKeys();

    // The text of a date value: "YYYY-MM-DD£§-<formatted>", the year replaced
    // by 1604 outside 1850 to 2050; empty when the day is not set.
    static QString dateValue(int year, int month, int day, bool formatted);

private:
    class Filer;

    bool isPrint() const { return m_settings.purpose == Purpose::Print; }
    void addGroups(ExportRecord &record, const PersonObj &person) const;
    void addMailing(ExportRecord &record, const PersonObj &person, ExportRunCounters &counters) const;
    void addTexts(ExportRecord &record, const StoreContact &contact, const PersonObj &person,
                  const ExportFieldFlags &flags) const;
    void addPhones(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags, QString &name,
                   ExportRunCounters &counters) const;
    void addEmails(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags, QString &name,
                   ExportRunCounters &counters) const;
    void addUrls(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                 ExportRunCounters &counters) const;
    void addInstantMessages(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                            ExportRunCounters &counters) const;
    void addSocialProfiles(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags) const;
    void addAddresses(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                      ExportRunCounters &counters) const;
    void addDates(ExportRecord &record, const StoreContact &contact, const ExportFieldFlags &flags,
                  ExportRunCounters &counters) const;

    const ContactStore *m_store;
    Settings m_settings;
    ExportRunCounters m_counters;
};
