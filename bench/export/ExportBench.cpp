// An export of 20,000 generated contacts with the default fields, the notes
// and the birthday, every record read back from the contact store, as the
// export window's worker runs it: to a workbook (separated and compact
// layout) and to a CSV text. And the print window's composition of 1,000 to
// 5,000 of them in two levelled columns, format B, with the default person
// and company fields.
// Run: bench_export [--benchmark_filter=...]

#include "export/ExportEngine.h"
#include "export/ExportFieldCatalogue.h"
#include "export/PrintComposition.h"

#include "contactstore/ContactStore.h"
#include "AddressBookGenerator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// BM_PrintCompose takes its persons from the front of the same list, so its Arg values must stay
// at or below this number; a larger one would be cut to it.
constexpr int contactCount = 20000;

// Built once and then read by every benchmark here, so none of them may change it: a change would
// carry over into the ones that run later.
struct Fixture
{
    // Declared before the store and so destroyed after it: the folder is removed only once the
    // store that reads from it is gone.
    QTemporaryDir dir;
    std::unique_ptr<ContactStore> store;
    QList<PersonObj> persons;

    Fixture()
    {
        AddressBookGenerator::Spec spec;
        spec.cards = contactCount;
        // A card gets a photo when a draw from 0 up to 1 is below this share, so 0 gives none.
        spec.photoShare = 0;
        const AddressBookGenerator::Summary summary = AddressBookGenerator::generate(dir.path(), spec);
        store = std::make_unique<ContactStore>(dir.path());
        // The list has read every card before anyone can export.
        StoreError error;
        // The contacts and the error are dropped; the call is made for the reading itself, which
        // this way happens before any timed loop starts.
        store->unifiedContactsMatchingPredicate(ContactPredicate::all(), ContactKey::GivenName, &error);
        for (const QString &uid : summary.uids) {
            PersonObj person;
            person.setNrType(1);
            person.setPersonId(uid);
            person.setContainerId(summary.containerIds.value(0));
            persons.append(person);
        }
    }
};

// Built on the first call, which the benchmarks make before their loops, so generating the cards
// is not timed; a filter that selects no benchmark generates nothing.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The profile and the input are set up once; the loop times only the run, with its progress object
// and the release of its result.
void exportWith(benchmark::State &state, qint64 fileType, qint64 outputFormat)
{
    Fixture &f = fixture();
    ExportObj profile;
    profile.setNrExport(1);
    profile.setFileType(fileType);
    profile.setOutputFormat(outputFormat);
    // One flat text of field names joined by "£§-", the separator BM_PrintCompose splits on.
    profile.setFields(QStringLiteral("compname£§-company£§-phone-work£§-phone-home£§-phone-mobile£§-phone-iphone£§-"
                                     "phone-pager£§-phone-other£§-fax-work£§-fax-home£§-fax-other£§-mail-work£§-"
                                     "mail-home£§-mail-other£§-address-work£§-address-home£§-address-other£§-"
                                     "date-birthday£§-notes"));
    profile.setCsvDates(QStringLiteral("YYYY-MM-DD£§-formatted"));
    ExportEngine::Input input;
    input.persons = f.persons;
    input.profile = profile;
    input.store = f.store.get();
    qint64 bytes = 0;
    for (auto _ : state) {
        ExportEngine::Progress progress;
        const ExportEngine::Result result = ExportEngine::run(input, progress);
        bytes = result.bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["contacts"] = double(f.persons.size());
    state.counters["bytes"] = double(bytes);
}

void BM_ExportXlsSeparated(benchmark::State &state)
{
    exportWith(state, ExportObj::fileTypeExcel, ExportObj::outputSeparated);
}
BENCHMARK(BM_ExportXlsSeparated)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXlsCompact(benchmark::State &state)
{
    exportWith(state, ExportObj::fileTypeExcel, ExportObj::outputCompact2);
}
BENCHMARK(BM_ExportXlsCompact)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsv(benchmark::State &state)
{
    exportWith(state, ExportObj::fileTypeCsvComma, ExportObj::outputSeparated);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintCompose(benchmark::State &state)
{
    Fixture &f = fixture();
    // mid() stops at the end of the list, so the contacts counter below uses the size of this list
    // and not the requested number.
    const QList<PersonObj> persons = f.persons.mid(0, state.range(0));
    const QString fieldsPerson = QStringLiteral("compname£§-address-home£§-company£§-address-work£§-address-other£§-"
                                                "phone-home£§-phone-work£§-phone-mobile£§-phone-iphone£§-phone-pager£§-"
                                                "phone-other£§-fax-home£§-fax-work£§-fax-other£§-mail-home£§-mail-work£§-"
                                                "mail-other");
    const QString fieldsCompany = QStringLiteral("company£§-compname£§-department£§-address-work£§-address-home£§-"
                                                 "address-other£§-phone-work£§-phone-home£§-phone-mobile£§-phone-iphone£§-"
                                                 "phone-pager£§-phone-other£§-fax-work£§-fax-home£§-fax-other£§-mail-work£§-"
                                                 "mail-home£§-mail-other");
    PrintComposition::Settings settings;
    settings.lines.format = 2;
    // The split gives 17 names for persons and 18 for companies, which also have the department;
    // the order of the text is kept.
    settings.lines.fieldsPerson = fieldsPerson.split(QStringLiteral("£§-"));
    settings.lines.fieldsCompany = fieldsCompany.split(QStringLiteral("£§-"));
    settings.columns = 2;
    settings.delimiter = 2;
    settings.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    // Taken from the same two texts as the line fields, so a field added to a text reaches both
    // settings.
    settings.records.flags = ExportFieldFlags::fromFieldList(fieldsPerson);
    settings.records.companyFlags = ExportFieldFlags::fromFieldList(fieldsCompany);
    qint64 characters = 0;
    for (auto _ : state) {
        RunProgress progress;
        const PrintComposition::Result result = PrintComposition::compose(persons, settings, f.store.get(), progress);
        characters = result.left.size() + result.right.size();
        benchmark::DoNotOptimize(characters);
    }
    state.counters["contacts"] = double(persons.size());
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_PrintCompose)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(5000);

} // namespace

