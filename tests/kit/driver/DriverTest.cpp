/*
 * Exercises kit::Driver through DriverWorld. The tests cover finding views by text, identifier,
 * class or point, where only what a person could see counts. They also tap and type through the
 * real controls, advance the manual clock, navigate, scroll and pull tables, and produce text
 * reports. Driver failures surface as DriverError, both for missing targets and for actions with
 * no receiver. Tests that need a navigation controller or a bare window build their own loop and
 * window instead. The user defaults store and the application delegate are shared state: the first
 * is put back to nullptr inside its test, the second is reset by the fixture's destructor.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DriverFixture.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "standin/StubServer.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

namespace {

using drivertest::CounterScreen;
using drivertest::DriverWorld;
using kit::DriverError;

TEST(DriverFind, OnlyWhatAPersonCanSeeCounts) {
    DriverWorld w;
    struct Case {
        const char* text;
        bool visible;
    };
    const Case cases[] = {
        {"Count 0", true},   {"Add", true},      {"Your name", true},  // placeholder of an empty field
        {"Secret", false},                                             // hidden
        {"Faint", false},                                              // alpha below 0.01
        {"Under", false},                                              // under an opaque view
        {"Clipped", false},                                            // outside its clipping superview
    };
    for (const auto& c : cases) {
        // findText and sees must agree on every case: a non-null view exactly when the text counts
        // as visible.
        EXPECT_EQ(w.driver.findText(c.text) != nullptr, c.visible) << c.text;
        EXPECT_EQ(w.driver.sees(c.text), c.visible) << c.text;
    }
    // Uncovering makes it visible; moving it out of the window hides it again.
    w.screen->coveredLabel->setFrame({30, 300, 100, 20});
    EXPECT_TRUE(w.driver.sees("Under"));
    w.screen->coveredLabel->setFrame({400, 300, 100, 20});
    EXPECT_FALSE(w.driver.sees("Under"));
}

TEST(DriverFind, TopmostFirstAndWhatATouchReaches) {
    DriverWorld w;
    // Two labels with one text: the later sibling is on top.
    auto a = CounterScreen::label({20, 520, 100, 20}, "Twin");
    auto b = CounterScreen::label({20, 560, 100, 20}, "Twin");
    w.screen->view()->addSubview(a);
    w.screen->view()->addSubview(b);
    // b was added last, so it is topmost and is returned first.
    EXPECT_EQ(w.driver.findText("Twin"), b);
    ASSERT_EQ(w.driver.findAllText("Twin").size(), 2u);

    // "Go" is a label (touches pass through it) and a button: the button wins.
    auto go = w.driver.findText("Go");
    ASSERT_TRUE(go);
    // The class name tells which of the two "Go" matches came back.
    EXPECT_EQ(go->className(), "Button");
    w.driver.tap("Go");
    EXPECT_TRUE(w.driver.sees("Went"));

    // A plain identifier goes to findId, while find takes the same identifier after "#". The
    // screen holds three buttons (Add, Later, Go) and one text field.
    EXPECT_EQ(w.driver.findId("addButton"), w.screen->add);
    EXPECT_EQ(w.driver.find("#name"), w.screen->name);
    EXPECT_EQ(w.driver.findClass("TextField").size(), 1u);
    EXPECT_EQ(w.driver.findClass("Button").size(), 3u);
}

TEST(DriverTouch, TapsByTextIdentifierAndPoint) {
    DriverWorld w;
    w.driver.tap("Add");
    w.driver.tap("#addButton");
    // 80,152 lies inside Add's frame, 20..140 by 130..174.
    w.driver.tap("@80,152");  // inside Add
    // A point on empty background is not an error and reaches nothing, so three taps are counted.
    w.driver.tap("@300,600");  // nothing there
    EXPECT_EQ(w.screen->count, 3);
    w.driver.expect("Count 3");

    EXPECT_THROW(w.driver.tap("Secret"), DriverError);
    EXPECT_THROW(w.driver.tap("#nobody"), DriverError);
    // 500 is past the window's 375-point width, so unlike an empty point inside the window this
    // throws.
    EXPECT_THROW(w.driver.tap("@500,10"), DriverError);
    // A disabled button takes no tap.
    w.screen->add->setEnabled(false);
    // The tap on a disabled button does not throw, and the count stays at 3.
    w.driver.tap("Add");
    EXPECT_EQ(w.screen->count, 3);
}

TEST(DriverTouch, ErrorsNameWhatIsOnScreen) {
    DriverWorld w;
    try {
        w.driver.tap("Nope");
        FAIL() << "no error";
    } catch (const DriverError& e) {
        std::string what = e.what();
        // The message quotes both the missing text and what is on screen, here the counter's
        // "Count 0".
        EXPECT_NE(what.find("\"Nope\""), std::string::npos) << what;
        EXPECT_NE(what.find("\"Count 0\""), std::string::npos) << what;
    }
}

TEST(DriverKeys, TypeBackspaceComposeCommitThroughTheField) {
    DriverWorld w;
    EXPECT_THROW(w.driver.type("x"), DriverError);  // nothing is being edited
    int changes = 0;
    w.screen->name->addAction(kit::ControlEventEditingChanged, [&](kit::Control&) { ++changes; });
    // Tapping the empty field's placeholder text makes the field first responder.
    w.driver.tap("Your name");
    ASSERT_TRUE(w.screen->name->isFirstResponder());
    w.driver.type("ab中");
    EXPECT_EQ(w.screen->name->text(), "ab中");
    EXPECT_EQ(changes, 3);  // one keystroke per code point
    // Backspace removes the last character whole, even though it takes several bytes in UTF-8.
    w.driver.backspace();
    EXPECT_EQ(w.screen->name->text(), "ab");
    // Composed text is held as marked text outside the committed text until commit appends it.
    w.driver.compose("ni");
    EXPECT_EQ(w.screen->name->committedText(), "ab");
    EXPECT_TRUE(w.screen->name->hasMarkedText());
    w.driver.commit();
    EXPECT_EQ(w.screen->name->text(), "abni");
    EXPECT_FALSE(w.screen->name->hasMarkedText());
    w.driver.expect("abni");
    EXPECT_THROW(w.driver.key("tab"), DriverError);
}

TEST(DriverKeys, SystemKeyboardKeysAreTappedByTheirLabels) {
    DriverWorld w;
    w.screen->name->setKeyboardType(kit::KeyboardType::NumberPad);
    w.driver.tap("#name");
    // The number-pad keys are tapped only after half a second of clock has let the keyboard rise.
    w.driver.advance(0.5);  // the keyboard has risen
    w.driver.tap("5");
    w.driver.tap("0");
    // 5, 0, backspace, 7 leaves "57".
    w.driver.tap("⌫");
    w.driver.tap("7");
    EXPECT_EQ(w.screen->name->text(), "57");
    w.window->endEditing(true);
    w.driver.advance(0.5);
    // After editing ends and the keyboard goes down, its key labels are no longer tappable
    // targets.
    EXPECT_THROW(w.driver.tap("7"), DriverError);  // the keyboard is down
}

TEST(DriverTime, AdvanceRunsDelaysInOrder) {
    DriverWorld w;
    w.driver.tap("Later");
    w.driver.expect("Working");
    // 1.9 s is short of the 2 s delay, so the delayed block has not fired; the next 0.2 brings the
    // total to 2.1.
    w.driver.advance(1.9);
    w.driver.expectNot("Done");
    w.driver.advance(0.2);
    w.driver.expect("Done");
    // "Working" was replaced by "Done", so expecting it now fails.
    EXPECT_THROW(w.driver.expect("Working"), DriverError);
    EXPECT_NO_THROW(w.driver.idle());
}

TEST(DriverTime, IdleWaitsForRequestsInFlight) {
    DriverWorld w;
    standin::StubServer server;
    // The reply comes back 0.2 s late; the body is checked straight after idle, so idle must not
    // return before the response callback has run.
    server.route("GET", "/slow", standin::StubReply::json({{"ok", 1}}).after(0.2));
    kit::HttpClient http(w.loop);
    std::string body;
    http.send(kit::HttpRequest("GET", server.url("slow")), [&](const kit::HttpResponse& r) { body = r.body; });
    w.driver.idle();
    EXPECT_EQ(body, R"({"ok":1})");
}

class Second : public kit::ViewController {
public:
    std::string className() const override { return "SecondScreen"; }
    void viewDidLoad() override {
        view()->setBackgroundColor(kit::Color::white());
        view()->addSubview(CounterScreen::label({20, 100, 200, 30}, "Second page"));
    }
};

TEST(DriverNavigation, ExpectScreenFollowsPushAndBackPops) {
    // Built by hand because the root has to be a NavigationController wrapping a CounterScreen.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 375, 667});
    auto first = std::make_shared<CounterScreen>();
    auto nav = std::make_shared<kit::NavigationController>(first);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    kit::Driver d(window, loop);
    d.expectScreen("CounterScreen");
    EXPECT_THROW(d.back(), DriverError);  // nothing to go back to at the root

    nav->pushViewController(std::make_shared<Second>(), true);
    // An animated push; one second of clock lets the transition finish before the checks.
    d.advance(1);
    d.expectScreen("SecondScreen");
    d.expect("Second page");
    d.expectNot("Count 0");  // the first screen is gone or covered
    EXPECT_THROW(d.expectScreen("CounterScreen"), DriverError);

    d.back();  // the bar's back chevron
    d.advance(1);
    d.expectScreen("CounterScreen");
    d.expect("Count 0");

    // A screen's own left item is what back taps, whatever it does.
    auto third = std::make_shared<Second>();
    int closes = 0;
    auto close = CounterScreen::button({0, 0, 40, 40}, "Close", kit::Color::clear());
    close->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { ++closes; });
    third->navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(close));
    // Pushed without animation, so settle is enough and no clock advance is needed.
    nav->pushViewController(third, false);
    d.settle();
    // back taps the custom Close item; its action only counts and does not pop, so the top screen
    // is still third, whose class name is SecondScreen.
    d.back();
    EXPECT_EQ(closes, 1);
    d.expectScreen("SecondScreen");
}

TEST(DriverScroll, DragsTheScrollViewHoldingTheText) {
    DriverWorld w;
    // 400 points tall with 1200 of content, so offsets run from 0 to 800.
    auto sv = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, 375, 400});
    sv->setBackgroundColor(kit::Color::white());
    sv->setContentSize({375, 1200});
    sv->addSubview(CounterScreen::label({20, 20, 200, 30}, "Top row"));
    sv->addSubview(CounterScreen::label({20, 1000, 200, 30}, "Far row"));
    w.screen->view()->addSubview(sv);
    w.driver.expectNot("Far row");
    // A negative distance drags content upward: -700 brings the offset to y=700. That shows
    // content 700..1100, which holds "Far row" at 1000 but not "Top row" at 20.
    w.driver.scroll("Top row", -700);
    w.driver.advance(1);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 700);
    w.driver.expect("Far row");
    w.driver.expectNot("Top row");
    // "Count 0" lies in the screen's own view and not inside any scroll view.
    EXPECT_THROW(w.driver.scroll("Count 0", -10), DriverError);  // not in a scroll view
}

class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int rows = 40;
    // Stays -1 until the delegate reports a selection.
    int selected = -1;
    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t, kit::IndexPath ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath ip) override { selected = ip.row; }
};

// Records how far past the top a drag went when it ended.
class PullWatcher : public kit::ScrollViewDelegate {
public:
    double endOffset = 0;
    int ends = 0;
    // Called once per drag end, recording the offset at the moment the drag is released.
    void scrollViewDidEndDragging(kit::ScrollView& sv, bool) override {
        endOffset = sv.contentOffset().y;
        ++ends;
    }
};

TEST(DriverTable, CellTextTapsSelectRowsAndPullsGoPastTheEdges) {
    DriverWorld w;
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 64, 375, 440});
    table->setDataSource(rows);
    table->setDelegate(rows);
    w.screen->view()->addSubview(table);
    table->reloadData();
    w.driver.settle();

    // Tapping a cell's text reaches the row and selects it through the delegate.
    w.driver.tap("Row 3");
    EXPECT_EQ(rows->selected, 3);
    EXPECT_EQ(w.driver.topmostTable(), table);

    auto watcher = std::make_shared<PullWatcher>();
    table->addScrollObserver(watcher);
    // Three drags (the scroll, pull-down and pull-up) give three drag ends; each pull must be
    // released more than 60 points past the table's min or max offset.
    w.driver.scroll("Row 2", -300);
    w.driver.pullDown();  // from wherever it is: back to the top and past it
    EXPECT_LT(watcher->endOffset, table->minContentOffset().y - 60);
    w.driver.advance(1);
    w.driver.pullUp();
    EXPECT_GT(watcher->endOffset, table->maxContentOffset().y + 60);
    EXPECT_EQ(watcher->ends, 3);
}

// What a picture waits for: every list in it at rest.
TEST(DriverTable, RestlessListNamesAListThatIsNotAtRest) {
    struct Case {
        const char* name;
        std::function<void(kit::TableView&)> make;
        // The reason expected after the table's description; empty means the list must report at
        // rest.
        const char* why;  // "" at rest
    };
    const Case cases[] = {
        {"scrolled inside", [](kit::TableView& t) { t.setContentOffset({0, 300}); }, ""},
        {"gliding inside", [](kit::TableView& t) { t.setContentOffset({0, 300}, true); }, ""},
        {"refreshing", [](kit::TableView& t) { kit::RefreshHeader::of(t)->beginRefreshing(); }, "refreshing"},
        {"loading more",
         [](kit::TableView& t) {
             // Only a reference is at hand inside the lambda, so a shared pointer is recovered
             // with shared_from_this and cast to ScrollView for attach.
             auto table = std::static_pointer_cast<kit::ScrollView>(t.shared_from_this());
             kit::RefreshFooter::attach(table, [] {})->beginRefreshing();
         },
         "loading more"},
        {"dragged",
         [](kit::TableView& t) {
             t.beginDrag();
             t.dragBy({0, -20});
         },
         "dragged"},
        {"released past its edge", [](kit::TableView& t) { t.scrollBy({0, -30}); }, "settling"},
        {"refreshed, the header still open",
         [](kit::TableView& t) {
             auto header = kit::RefreshHeader::of(t);
             header->beginRefreshing();
             // A second of main-loop time passes before the refresh ends, so the header is still
             // open past the edge when it is checked.
             kit::RunLoop::main().advance(1);
             header->endRefreshing();
         },
         "past its edge"},
    };
    for (const auto& c : cases) {
        // A fresh world per case, so no leftover motion or refresh carries into the next case.
        DriverWorld w;
        auto rows = std::make_shared<Rows>();
        auto table = std::make_shared<kit::TableView>(kit::Rect{0, 64, 375, 440});
        table->setDataSource(rows);
        w.screen->view()->addSubview(table);
        table->reloadData();
        // Every case has a header attached; the refreshing cases reach it through
        // RefreshHeader::of.
        kit::RefreshHeader::attach(table, [] {});
        w.driver.settle();
        EXPECT_EQ(w.driver.restlessList(), "") << c.name;
        c.make(*table);
        const std::string why = c.why;
        // The report names the class, the frame as (x,y wxh) and the reason, e.g. "TableView (0,64
        // 375x440) dragged".
        EXPECT_EQ(w.driver.restlessList(), why.empty() ? why : "TableView (0,64 375x440) " + why) << c.name;
        // Time brings each to rest, but the one held open by its refresh.
        w.driver.advance(1);
        // A drag stays open until ended, so it is ended before the second advance.
        if (table->isDragging()) table->endDrag();
        w.driver.advance(1);
        EXPECT_EQ(w.driver.restlessList().empty(), why != "refreshing" && why != "loading more") << c.name;
    }
}

TEST(DriverReports, DumpListsTheVisibleTreeIndented) {
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 200, 100});
    auto box = std::make_shared<kit::View>(kit::Rect{10, 10, 100, 50});
    box->setAccessibilityIdentifier("box");
    // The frame is relative to box but dumped in window coordinates (10+5=15), and the quotes
    // inside the text are dumped escaped.
    auto label = CounterScreen::label({5, 5, 80.5, 20}, "Hi \"you\"");
    box->addSubview(label);
    auto hidden = CounterScreen::label({5, 30, 80, 20}, "gone");
    hidden->setHidden(true);
    box->addSubview(hidden);
    // A container clipped to nothing still shows nothing itself, but its child
    // lies outside and draws: it is listed at the container's level.
    auto empty = std::make_shared<kit::View>(kit::Rect{0, 70, 0, 0});
    empty->addSubview(CounterScreen::label({10, 0, 30, 20}, "child"));
    window->addSubview(box);
    window->addSubview(empty);
    auto b = CounterScreen::button({120, 10, 60, 30}, "OK", kit::Color::white());
    // The selected state shows as "[selected]" after the title.
    b->setSelected(true);
    window->addSubview(b);
    window->makeKeyAndVisible();
    kit::Driver d(window, loop);
    const std::string dump = d.dump();
    const std::string expected =
        "Window (0,0 200x100)\n"
        "  View (10,10 100x50) #box\n"
        "    Label (15,15 80.5x20) \"Hi \\\"you\\\"\"\n"
        "  Label (10,70 30x20) \"child\"\n"
        "  Button (120,10 60x30) \"OK\" [selected]\n"
        "    Label (";  // the button's title label, sized by the font
    // Only a prefix is compared because the title label's frame depends on the font.
    EXPECT_EQ(dump.substr(0, expected.size()), expected) << dump;
    // A hidden view is left out of the dump entirely, not just marked.
    EXPECT_EQ(dump.find("gone"), std::string::npos);
}

TEST(DriverReports, DefaultsPrintJsonWithSecretsMasked) {
    DriverWorld w;
    auto store = std::make_shared<kit::UserDefaults>();
    // Replaces the global store; it is put back to nullptr at the end of the test.
    kit::UserDefaults::setStandard(store);
    store->set("user", kit::Json{{"api_token", "abc123"}, {"nick", "小明"}, {"password", ""}});
    store->set("count", 3);
    // Values print as JSON text, and a missing key prints null.
    EXPECT_EQ(w.driver.defaults("count"), "3");
    EXPECT_EQ(w.driver.defaults("missing"), "null");
    // Only secret-named keys are masked, and an empty secret value stays empty.
    EXPECT_EQ(w.driver.defaults("user"), R"({"api_token":"***","nick":"小明","password":""})");
    kit::UserDefaults::setStandard(nullptr);

    // requests throws until a source for the request log has been set.
    EXPECT_THROW(w.driver.requests(), DriverError);
    w.driver.setRequestLog([] { return std::string("GET http://127.0.0.1/x\n"); });
    EXPECT_EQ(w.driver.requests(), "GET http://127.0.0.1/x\n");
}

TEST(DriverReports, SecretKeys) {
    for (const char* k : {"api_token", "password", "tradePassword", "tradePass", "idCard", "cardNo", "smsCode",
                          "newPassword", "Authorization"})
        EXPECT_TRUE(kit::isSecretKey(k)) << k;
    for (const char* k : {"code", "nick", "cell", "phone", "info_version", "msg"}) EXPECT_FALSE(kit::isSecretKey(k)) << k;
    // The request log hides SMS codes and phone numbers as well.
    for (const char* k : {"api_token", "password", "userInput", "code", "cell", "phone", "mobile", "bindPhone"})
        EXPECT_TRUE(kit::isRequestSecretKey(k)) << k;
    for (const char* k : {"nick", "bizCode", "page", "info_version", "platform"})
        EXPECT_FALSE(kit::isRequestSecretKey(k)) << k;
    EXPECT_EQ(kit::maskRequestSecrets(kit::Json{{"cell", "13800138000"}, {"userInput", "123456"}, {"page", 1}}),
              (kit::Json{{"cell", "***"}, {"userInput", "***"}, {"page", 1}}));
    // maskSecrets descends into nested arrays and objects and leaves non-secret values as they
    // are.
    auto masked = kit::maskSecrets(kit::Json{{"list", {{{"cardNo", "6222"}}}}, {"n", 1}});
    EXPECT_EQ(masked["list"][0]["cardNo"], "***");
    EXPECT_EQ(masked["n"], 1);
}

class Delegate : public kit::ApplicationDelegate {
public:
    std::vector<kit::Json> pushes;
    std::vector<std::string> urls;
    void didReceiveRemoteNotification(const kit::Json& payload) override { pushes.push_back(payload); }
    bool openURL(const std::string& url, const kit::Json&) override {
        urls.push_back(url);
        // rfind from position 0 can only match at the start, so this tests for a scheme prefix.
        return url.rfind("marvolt://", 0) == 0;
    }
};

TEST(DriverWorldOutside, PushAndOpenUrlGoThroughTheDelegate) {
    DriverWorld w;
    // With no application delegate set, push has no receiver and throws.
    EXPECT_THROW(w.driver.push({{"pageId", 1}}), DriverError);  // no delegate yet
    auto delegate = std::make_shared<Delegate>();
    kit::Application::shared().setDelegate(delegate);
    w.driver.push({{"pageId", 2}, {"data", {{"id", 5}}}});
    ASSERT_EQ(delegate->pushes.size(), 1u);
    EXPECT_EQ(delegate->pushes[0]["data"]["id"], 5);
    EXPECT_TRUE(w.driver.openUrl("marvolt://home"));
    EXPECT_FALSE(w.driver.openUrl("other://x"));
    // Both URLs reach the delegate, whether or not it accepts them.
    EXPECT_EQ(delegate->urls.size(), 2u);
}

}  // namespace
