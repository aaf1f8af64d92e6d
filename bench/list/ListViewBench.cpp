// Measures the list view where the contact list needs it to be fast: a reload
// of 50,000 rows in 27 sections (counts and heights only) and the layout work
// of scrolling one page.
#include "ContactRowSource.h"
#include "controls/ListView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void flushDeletions()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ReloadData(benchmark::State &state)
{
    ContactRowSource source(int(state.range(0)));
    ListView list(QRectF(0, 0, 320, 800));
    list.setDataSource(&source);
    list.setDelegate(&source);
    list.show(); // on screen, so moving widgets costs what it costs in the program
    list.layoutIfNeeded();
    for (auto _ : state) {
        list.reloadData();
        state.PauseTiming();
        list.layoutIfNeeded();
        flushDeletions();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(source.totalRows());
    state.counters["sections"] = double(list.sections().size());
}
// 50 rows and 50,000 rows in 27 sections: the cost grows with the heights
// read, not with cells.
BENCHMARK(BM_ReloadData)->Arg(50)->Arg(50000)->Unit(benchmark::kMillisecond);

// 50,000 rows on screen, laid out once: moving widgets then costs what it
// costs in the program.
struct ShownList
{
    ContactRowSource source{50000};
    ListView list{QRectF(0, 0, 320, 800)};
    ShownList()
    {
        list.setDataSource(&source);
        list.setDelegate(&source);
        list.show();
        list.layoutIfNeeded();
    }
};

void BM_ReloadThenFirstLayout(benchmark::State &state)
{
    ShownList shown;
    ListView &list = shown.list;
    for (auto _ : state) {
        list.reloadData();
        list.layoutIfNeeded();
        state.PauseTiming();
        flushDeletions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadThenFirstLayout)->Unit(benchmark::kMillisecond);

// One page down per iteration, through the whole list and back to the top.
void BM_ScrollOnePage(benchmark::State &state)
{
    ShownList shown;
    ListView &list = shown.list;
    const double page = list.frame().height();
    const double end = list.contentSize().height() - page;
    double y = 0;
    for (auto _ : state) {
        y += page;
        if (y > end)
            y = 0;
        list.setContentOffset(QPointF(0, y));
    }
    state.counters["cells"] = double(list.visibleCells().size());
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

// Small steps, as a wheel or trackpad scrolls.
void BM_ScrollSmallSteps(benchmark::State &state)
{
    ShownList shown;
    ListView &list = shown.list;
    const double end = list.contentSize().height() - list.frame().height();
    double y = 0;
    for (auto _ : state) {
        y += 24;
        if (y > end)
            y = 0;
        list.setContentOffset(QPointF(0, y));
    }
}
BENCHMARK(BM_ScrollSmallSteps)->Unit(benchmark::kMicrosecond);

} // namespace
