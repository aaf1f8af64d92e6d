// An export of 20,000 generated contacts with the default fields, the notes
// and the birthday, every record read back from the contact store, as the
// export window's worker runs it: to a workbook (separated and compact
// layout) and to a CSV text.
// Run: bench_export [--benchmark_filter=...]

#include "export/ExportEngine.h"
#include "export/ExportFieldCatalogue.h"

#include "contactstore/ContactStore.h"
#include "AddressBookGenerator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int contactCount = 20000;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<ContactStore> store;
    QList<PersonObj> persons;

    Fixture()
    {
        AddressBookGenerator::Spec spec;
        spec.cards = contactCount;
        spec.photoShare = 0;
        const AddressBookGenerator::Summary summary = AddressBookGenerator::generate(dir.path(), spec);
        store = std::make_unique<ContactStore>(dir.path());
        // The list has read every card before anyone can export.
        StoreError error;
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

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void exportWith(benchmark::State &state, qint64 fileType, qint64 outputFormat)
{
    Fixture &f = fixture();
    ExportObj profile;
    profile.setNrExport(1);
    profile.setFileType(fileType);
    profile.setOutputFormat(outputFormat);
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

} // namespace

