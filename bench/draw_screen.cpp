// Drawing one full frame at scale 2: a grouped table of 12 rows under the
// navigation bar, a modal alert and the waiting indicator over it, into the
// window's pixel buffer as the desktop host does. Goal: under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MVInfoAlertView.h"
#include "kit/foundation/RunLoop.h"
#include "kit/render/Snapshot.h"
#include "kit/services/ProgressHUD.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace {

struct Rows : kit::TableViewDataSource, kit::TableViewDelegate {
    int numberOfSections(kit::TableView&) override { return 3; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 4; }
    std::string titleForHeaderInSection(kit::TableView&, int section) override {
        return "第" + std::to_string(section + 1) + "组";
    }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tv, kit::IndexPath ip) override {
        auto cell = tv.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Value1, "row");
            cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
        }
        cell->textLabel()->setText("账户明细 " + std::to_string(ip.section * 4 + ip.row + 1));
        cell->detailTextLabel()->setText("¥" + std::to_string(1000 + 37 * ip.row) + ".00");
        return cell;
    }
};

void BM_FullScreenFrame(benchmark::State& state) {
    const double scale = 2;
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto window = kit::Window::make();
    auto screen = std::make_shared<kit::ViewController>();
    screen->setTitle("我的账户");
    auto nav = std::make_shared<kit::NavigationController>(screen);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<kit::TableView>(screen->view()->bounds(), kit::TableViewStyle::Grouped);
    table->setDataSource(rows);
    table->setDelegate(rows);
    screen->view()->addSubview(table);

    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({"提示", "确定要退出当前账户吗？", "取消", "确定"});
    alert->show();
    kit::ProgressHUD::showWithStatus("加载中...");
    loop.advance(1);  // the alert's pop-in is over; the spinner keeps turning
    window->layoutIfNeeded();

    const int w = static_cast<int>(window->bounds().width() * scale);
    const int h = static_cast<int>(window->bounds().height() * scale);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (auto _ : state) {
        // As the host does each frame: lay out, clear, draw everything.
        loop.advance(1.0 / 60);
        window->layoutIfNeeded();
        std::fill(pixels.begin(), pixels.end(), 0xffffffffu);
        kit::renderInto(*window, scale, pixels.data(), w, h, w * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["cells"] = static_cast<double>(table->visibleCells().size());
    kit::ProgressHUD::dismiss();
    alert->dismiss();
    loop.advance(1);
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_FullScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
