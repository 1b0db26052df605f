#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DriverFixture.h"
#include "kit/driver/Tour.h"
#include "kit/foundation/TempDir.h"
#include "kit/net/HttpClient.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/TableView.h"
#include "standin/StubServer.h"

namespace {

using drivertest::DriverWorld;

using Rows = drivertest::ThirtyRows;

// A list whose refresh asks a service that answers on its own thread: the answer comes in
// while the tour idles, after the clock has moved on, and the header closes from there.
struct RefreshedList {
    standin::StubServer server;
    kit::HttpClient http;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<kit::TableView> table = std::make_shared<kit::TableView>(kit::Rect{0, 64, 375, 603});
    std::shared_ptr<kit::RefreshHeader> header;

    explicit RefreshedList(kit::RunLoop& loop) : http(loop) {
        server.route("GET", "/rows", standin::StubReply::json({{"ok", 1}}).after(0.2));
        table->setDataSource(rows);
        header = kit::RefreshHeader::attach(table, [this] {
            http.send(kit::HttpRequest("GET", server.url("rows")),
                      [this](const kit::HttpResponse&) { header->endRefreshing(); });
        });
    }
};

TEST(Tour, APictureWaitsForItsListsToRestAndAListThatNeverDoesFailsItsStep) {
    DriverWorld w;
    RefreshedList list(w.loop);
    TempDir dir;
    double offsetSeen = 1;
    std::string stateSeen;
    const std::vector<kit::TourStep> steps{
        {"list",
         [&](kit::Driver&) {
             w.screen->view()->addSubview(list.table);
             list.table->reloadData();
             list.header->beginRefreshing();
         }},
        // What the previous picture showed: nothing runs between it and this.
        {"seen",
         [&](kit::Driver& d) {
             offsetSeen = list.table->contentOffset().y;
             stateSeen = list.header->debugState();
             // Past its edge with nothing to bring it back.
             list.table->setContentOffset({0, -40});
             d.settle();
         }},
        {"after", [&](kit::Driver&) { list.table->setContentOffset({0, 0}); }},
    };
    std::ostringstream log;
    const kit::TourResult result = kit::runTour(w.driver, steps, dir.path(), log);

    EXPECT_EQ(stateSeen, "idle");
    EXPECT_DOUBLE_EQ(offsetSeen, list.table->minContentOffset().y) << "the header was still open in the picture";
    ASSERT_EQ(result.failures.size(), 1u) << log.str();
    EXPECT_EQ(result.failures[0], "02-seen: a list is not at rest: TableView (0,64 375x603) past its edge");
    // Its picture is taken all the same, and the tour goes on.
    EXPECT_EQ(result.files.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("02-seen.png")));
}

}  // namespace
