// Building the cache rows of a whole address book: content hash, display
// name, both sort keys and the joined phone, e-mail and address texts of
// 20,000 contacts, as the first caching and a full refresh do; and one
// search over the built rows, as the search field does per keystroke.
// Run: bench_contacts [--benchmark_filter=...]

#include "contacts/CacheRecord.h"
#include "contacts/ContentHash.h"
#include "contacts/SearchMatching.h"
#include "contactstore/StoreContact.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks work on one list of synthetic contacts, generated from a fixed seed on first use
// and then shared, so that generation stays outside the timed loops. The first one repeats hash,
// record and record text for each contact in every iteration. The second builds its records as
// untimed setup and times the matching alone. Both report their throughput in contacts, which
// makes the rates independent of how many iterations the library picks.
constexpr int contactCount = 20000;

const QStringList givenNames = {"Anna", "Bernd", "Chloé", "Dominik", "Eva", "François", "Günter", "Hanna",
                                "Ivo", "Jürg", "Katarzyna", "Luís", "Marie", "Nils", "Ørjan", "Paula"};
const QStringList familyNames = {"Muster", "Müller", "Schmid", "Keller", "Weber", "Huber", "Meier", "Brunner",
                                 "Baumann", "Frei", "Zimmermann", "Gerber", "Widmer", "Dubois", "Rossi", "Nowak"};
// The repeated empty entries are weights: three of the eight picks give no company, so about 3/8
// of the contacts have neither company nor department.
const QStringList companies = {"", "", "", "Acme AG", "Globex GmbH", "Initech", "Umbrella Corp", "Stark Industries"};
const QStringList cities = {"Zürich", "Bern", "Genève", "Basel", "Lausanne", "Luzern", "St. Gallen", "Lugano"};

// Deterministic contacts with the mix of fields real address books have:
// most with one or two phones and e-mails, some with addresses and notes,
// some companies only, some without any name.
QList<StoreContact> generateContacts()
{
    // The fixed seed makes every run build the same contacts. All fields draw from this one
    // sequence, so adding, removing or reordering a draw changes the contacts after it too, and
    // figures from before and after are no longer taken on the same data.
    QRandomGenerator random(20240601);
    QList<StoreContact> contacts;
    contacts.reserve(contactCount);
    for (int i = 0; i < contactCount; ++i) {
        StoreContact c;
        // One draw from 0 to 99 decides the kind: 0 to 2 leave the personal name empty, 3 to 5 get
        // a name and the organization type, and 6 to 99 get a name and keep the default type.
        const int shape = random.bounded(100);
        if (shape >= 3) {
            c.setGivenName(givenNames.at(random.bounded(givenNames.size())));
            c.setFamilyName(familyNames.at(random.bounded(familyNames.size())));
        }
        if (shape >= 3 && shape < 6)
            c.setContactType(StoreContact::Type::Organization);
        c.setOrganizationName(companies.at(random.bounded(companies.size())));
        if (!c.organizationName().isEmpty())
            c.setDepartmentName(QStringLiteral("Sales"));
        if (random.bounded(10) == 0)
            c.setNickname(QStringLiteral("Nick %1").arg(i));
        QList<LabeledValue<QString>> phones;
        // The start value is 0, 1 or 2, so about a third of the contacts have no phone. The upper
        // bounds are exclusive: 100 to 999, then 10 to 99 twice, which keeps the digit groups at a
        // fixed width.
        for (int p = random.bounded(3); p > 0; --p)
            phones.append({QStringLiteral("vd:mobile"),
                           QStringLiteral("+41 79 %1 %2 %3")
                               .arg(random.bounded(100, 1000))
                               .arg(random.bounded(10, 100))
                               .arg(random.bounded(10, 100))});
        c.setPhoneNumbers(phones);
        QList<LabeledValue<QString>> mails;
        // Counts down, so with two e-mails the one labelled work comes first and the one with an
        // empty label last; a single e-mail has the empty label.
        for (int m = random.bounded(3); m > 0; --m)
            mails.append({m == 1 ? QString() : QStringLiteral("vd:work"), QStringLiteral("person%1.%2@example.ch").arg(i).arg(m)});
        c.setEmailAddresses(mails);
        if (random.bounded(2) == 0) {
            PostalAddress a;
            a.street = QStringLiteral("Bahnhofstrasse %1").arg(random.bounded(1, 200));
            a.postalCode = QString::number(random.bounded(1000, 9999));
            a.city = cities.at(random.bounded(cities.size()));
            a.country = QStringLiteral("Schweiz");
            a.isoCountryCode = QStringLiteral("ch");
            c.setPostalAddresses({{QStringLiteral("vd:home"), a}});
        }
        if (random.bounded(5) == 0)
            c.setNote(QStringLiteral("Met at the trade fair in %1; interested in the new catalogue and a visit in spring.")
                          .arg(cities.at(random.bounded(cities.size()))));
        contacts.append(c);
    }
    return contacts;
}

const QList<StoreContact> &contacts()
{
    // Built on the first call, once per process. By then main is running, so the name and city
    // lists above are already initialized.
    static const QList<StoreContact> generated = generateContacts();
    return generated;
}

void BM_BuildCacheRecords(benchmark::State &state)
{
    // Fetched ahead of the loop, because the first call generates the contacts and would otherwise
    // be timed.
    const QList<StoreContact> &all = contacts();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const StoreContact &contact = all.at(i);
            // The hash comes first because the record takes it as an argument; both are part of
            // the measured time.
            const QString hash = ContentHash::contentHashOfContact(contact);
            const CacheRecord record =
                CacheRecord::build(contact, QString::number(i), QStringLiteral("default"), hash, 0, 1);
            // Summing the sizes puts the making of the text into the measurement and gives the
            // loop a result that DoNotOptimize can keep alive.
            bytes += record.recordText().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_BuildCacheRecords)->Unit(benchmark::kMillisecond);

void BM_SearchBuiltRecords(benchmark::State &state)
{
    QList<CacheRecord> records;
    for (qsizetype i = 0; i < contacts().size(); ++i)
        records.append(CacheRecord::build(contacts().at(i), QString::number(i), QStringLiteral("default"), {}, 0, 1));
    // Prepared once, so the loop measures matching without the cost of setting up the terms.
    const SearchTerms terms(QStringLiteral("zuri"));
    for (auto _ : state) {
        // Counts matching fields, not contacts: one record can add up to 3. All three fields are
        // tested even after a hit, so the work per record does not stop at the first match.
        qint64 hits = 0;
        for (const CacheRecord &r : records) {
            if (SearchMatching::found(r.displayName, terms))
                ++hits;
            if (SearchMatching::stringFound(r.address, terms))
                ++hits;
            if (SearchMatching::stringFound(r.notes, terms))
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_SearchBuiltRecords)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
