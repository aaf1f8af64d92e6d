// Stored date texts are written and read once per contact date during the
// contact refresh and the list load; these measure that per-date cost, on one
// thread and on several at once (each thread keeps its own ICU formatters).
#include <benchmark/benchmark.h>

#include "foundation/DateFormatter.h"

#include <QDateTime>
#include <QStringList>

namespace {

const DateFormatter &stored()
{
    static const DateFormatter formatter =
        DateFormatter::withPattern(QStringLiteral("yyyy-MM-dd HH:mm:ss ZZZ"), QStringLiteral("en_US"));
    return formatter;
}

QStringList sampleTexts()
{
    QStringList texts;
    const QDateTime start(QDate(1950, 1, 1), QTime(0, 0));
    for (int i = 0; i < 1000; ++i)
        texts.append(stored().stringFromDate(start.addDays(i * 29)));
    return texts;
}

void BM_WriteStoredDate(benchmark::State &state)
{
    const QDateTime date(QDate(2024, 3, 16), QTime(14, 5, 9));
    for (auto _ : state)
        benchmark::DoNotOptimize(stored().stringFromDate(date));
}
BENCHMARK(BM_WriteStoredDate)->ThreadRange(1, 4);

void BM_ReadStoredDate(benchmark::State &state)
{
    const QStringList texts = sampleTexts();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stored().dateFromString(texts.at(i)));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_ReadStoredDate)->ThreadRange(1, 4);

void BM_LocalizedTemplate(benchmark::State &state)
{
    const DateFormatter dayMonth = DateFormatter::withTemplate(QStringLiteral("d-MMMM"), QStringLiteral("de_DE"));
    const QDateTime date(QDate(2024, 3, 16), QTime(12, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(dayMonth.stringFromDate(date));
}
BENCHMARK(BM_LocalizedTemplate);

} // namespace

BENCHMARK_MAIN();
