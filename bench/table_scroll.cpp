// Layout and hit testing while a 10,000-row table of value-1 cells scrolls:
// per frame the offset moves by a step, the window lays out, and a point is
// hit-tested. The frame budget is 16 ms; the aim is under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

namespace {

constexpr int kRows = 10000;

struct Rows : kit::TableViewDataSource, kit::TableViewDelegate {
    int numberOfRowsInSection(kit::TableView&, int) override { return kRows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tv, kit::IndexPath ip) override {
        auto cell = tv.dequeueReusableCellWithIdentifier("value1");
        if (!cell) {
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Value1, "value1");
            cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
        }
        char detail[32];
        std::snprintf(detail, sizeof detail, "%d.%02d", 10 + ip.row % 90, ip.row % 100);
        cell->textLabel()->setText("股票 " + std::to_string(600000 + ip.row));
        cell->detailTextLabel()->setText(detail);
        return cell;
    }
};

void scrollFrames(benchmark::State& state) {
    const double step = static_cast<double>(state.range(0));
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto window = std::make_shared<kit::Window>(kit::Rect(0, 0, 375, 667));
    window->setHidden(false);
    auto table = std::make_shared<kit::TableView>(kit::Rect(0, 64, 375, 603));
    auto rows = std::make_shared<Rows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->layoutIfNeeded();

    const double end = table->contentSize().height - table->bounds().height();
    double y = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        y += step;
        if (y > end) y = 0;
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
        auto hit = window->hitTest({200, 300});
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["cells"] = static_cast<double>(table->visibleCells().size() + table->reusableCellCount());
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// 8 points a frame is a slow drag; 120 a fling that brings in three rows every frame.
BENCHMARK(scrollFrames)->Arg(8)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
