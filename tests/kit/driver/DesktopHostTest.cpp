#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DriverFixture.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/render/DesktopHost.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

namespace {

using drivertest::CounterScreen;
using drivertest::DriverWorld;

// No display needed: SDL's offscreen video driver.
struct HostWorld : DriverWorld {
    std::unique_ptr<kit::DesktopHost> host;
    HostWorld() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        kit::DesktopHost::Options o;
        o.scale = 2;
        o.visible = false;
        host = std::make_unique<kit::DesktopHost>(window, loop, o);
    }

    void mouse(Uint32 type, kit::Point p, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = host->windowId();
            e.motion.x = static_cast<int>(p.x * 2);
            e.motion.y = static_cast<int>(p.y * 2);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = host->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = clicks;
            e.button.x = static_cast<int>(p.x * 2);
            e.button.y = static_cast<int>(p.y * 2);
        }
        SDL_PushEvent(&e);
    }
    void click(kit::Point p) {
        mouse(SDL_MOUSEBUTTONDOWN, p);
        mouse(SDL_MOUSEBUTTONUP, p);
        host->step(0);
    }
    void text(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        else SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        SDL_PushEvent(&e);
        host->step(0);
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
        host->step(0);
    }
};

TEST(DesktopHost, ClicksAreTapsAndItDrawsOnlyOnChange) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    EXPECT_EQ(w.host->frameCount(), 1u);
    w.host->step(0);
    w.host->step(0);
    EXPECT_EQ(w.host->frameCount(), 1u);  // nothing changed, nothing drawn

    w.click({80, 152});  // the Add button
    EXPECT_EQ(w.screen->count, 1);
    EXPECT_TRUE(w.driver.sees("Count 1"));
    EXPECT_EQ(w.host->frameCount(), 2u);
    EXPECT_FALSE(w.host->needsRedraw());
}

TEST(DesktopHost, DragAndWheelScroll) {
    HostWorld w;
    auto sv = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, 375, 400});
    sv->setBackgroundColor(kit::Color::white());
    sv->setContentSize({375, 2000});
    sv->addSubview(CounterScreen::label({20, 20, 200, 30}, "Top row"));
    w.screen->view()->addSubview(sv);
    ASSERT_TRUE(w.host->open()) << w.host->error();

    w.mouse(SDL_MOUSEBUTTONDOWN, {200, 300});
    for (int y = 280; y >= 100; y -= 20) w.mouse(SDL_MOUSEMOTION, {200, static_cast<double>(y)});
    w.mouse(SDL_MOUSEBUTTONUP, {200, 100});
    w.host->step(0);
    EXPECT_NEAR(sv->contentOffset().y, 200, 1e-6);

    // Two notches towards the user show what lies below; the wheel never passes the ends.
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = w.host->windowId();
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    SDL_PushEvent(&e);
    w.host->step(0);
    EXPECT_NEAR(sv->contentOffset().y, 200 + 2 * kit::DesktopHost::kWheelStep, 1e-6);
    e.wheel.y = 100;
    e.wheel.preciseY = 100;
    SDL_PushEvent(&e);
    w.host->step(0);
    EXPECT_NEAR(sv->contentOffset().y, sv->minContentOffset().y, 1e-6);
}

// As a finger's drag does, the wheel begins a drag over a list shorter than
// its view (the screens end editing there), and the list settles back.
TEST(DesktopHost, TheWheelIsADragOverShortContentToo) {
    struct Drags : kit::TableViewDelegate {
        int began = 0;
        void scrollViewWillBeginDragging(kit::ScrollView&) override { ++began; }
    };
    HostWorld w;
    auto list = std::make_shared<kit::TableView>(kit::Rect{0, 0, 375, 400}, kit::TableViewStyle::Plain);
    auto drags = std::make_shared<Drags>();
    list->setDelegate(drags);
    w.screen->view()->addSubview(list);
    ASSERT_TRUE(w.host->open()) << w.host->error();

    w.mouse(SDL_MOUSEMOTION, {200, 200});
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = w.host->windowId();
    e.wheel.y = -1;
    e.wheel.preciseY = -1;
    SDL_PushEvent(&e);
    w.host->step(0);
    EXPECT_EQ(drags->began, 1);
    w.loop.advance(1);
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST(DesktopHost, KeysAndCompositionReachTheFirstResponder) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    w.click({100, 210});  // the name field
    ASSERT_TRUE(w.screen->name->isFirstResponder());
    EXPECT_TRUE(SDL_IsTextInputActive());

    w.text(SDL_TEXTINPUT, "ab");
    w.key(SDLK_BACKSPACE);
    EXPECT_EQ(w.screen->name->text(), "a");
    w.text(SDL_TEXTEDITING, "ni");
    EXPECT_EQ(w.screen->name->markedText(), "ni");
    w.key(SDLK_BACKSPACE);  // the input method's, not the field's
    EXPECT_EQ(w.screen->name->committedText(), "a");
    w.text(SDL_TEXTINPUT, "你");
    EXPECT_EQ(w.screen->name->text(), "a你");
    EXPECT_FALSE(w.screen->name->hasMarkedText());

    bool returned = false;
    w.screen->name->addAction(kit::ControlEventEditingDidEndOnExit, [&](kit::Control&) { returned = true; });
    w.key(SDLK_RETURN);
    EXPECT_TRUE(returned);

    w.window->endEditing(true);
    w.host->step(0);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(DesktopHost, EscapePutsTheKeyboardAwayThenCancelsWhatIsOpen) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    w.click({100, 210});
    ASSERT_TRUE(w.screen->name->isFirstResponder());
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    int cancelled = 0;
    auto alert = std::make_shared<kit::View>(kit::Rect{0, 300, 375, 100});
    w.window->addSubview(alert);
    kit::escape::setAction(alert, [&] { ++cancelled; });

    w.key(SDLK_ESCAPE);
    EXPECT_FALSE(w.screen->name->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(cancelled, 0);
    w.key(SDLK_ESCAPE);
    EXPECT_EQ(cancelled, 1);
    // A held key repeats; what it cancels is cancelled once.
    w.key(SDLK_ESCAPE, KMOD_NONE, true);
    w.key(SDLK_ESCAPE, KMOD_NONE, true);
    EXPECT_EQ(cancelled, 1);
    w.key(SDLK_ESCAPE);
    EXPECT_EQ(cancelled, 2);
}

TEST(DesktopHost, TheCaretKeysEditWhereTheCaretIs) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    w.click({100, 210});
    w.text(SDL_TEXTINPUT, "abcd");
    struct Step {
        SDL_Keycode key;
        const char* typed;
        const char* text;
    };
    const Step steps[] = {
        {SDLK_LEFT, "1", "abc1d"}, {SDLK_HOME, "2", "2abc1d"}, {SDLK_DELETE, "", "2bc1d"},
        {SDLK_END, "3", "2bc1d3"}, {SDLK_RIGHT, "4", "2bc1d34"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        w.key(s.key);
        if (*s.typed) w.text(SDL_TEXTINPUT, s.typed);
        EXPECT_EQ(w.screen->name->text(), s.text);
    }
}

// Text is selected as on every Linux desktop: Shift with the caret keys, a
// double click on a word, a drag; what is typed next replaces the selection.
TEST(DesktopHost, ShiftKeysDoubleClicksAndDragsSelect) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    auto& field = *w.screen->name;
    const auto xOf = [&field](const char* before) { return 20 + field.font().widthOfText(before); };
    w.click({100, 210});
    w.text(SDL_TEXTINPUT, "12 abc");
    w.key(SDLK_LEFT, KMOD_LSHIFT);
    w.key(SDLK_LEFT, KMOD_RSHIFT);
    w.text(SDL_TEXTINPUT, "x");
    EXPECT_EQ(field.text(), "12 ax");
    w.key(SDLK_HOME, KMOD_LSHIFT);
    w.text(SDL_TEXTINPUT, "y");
    EXPECT_EQ(field.text(), "y");
    w.key(SDLK_HOME);
    w.key(SDLK_END, KMOD_LSHIFT);
    w.key(SDLK_RIGHT);  // a selection ends at its end
    w.text(SDL_TEXTINPUT, "z 34");
    EXPECT_EQ(field.text(), "yz 34");

    // A double click: two presses, the second counted as such.
    const kit::Point word{xOf("yz 3") - 1, 210};
    for (Uint8 clicks : {1, 2}) {
        w.mouse(SDL_MOUSEBUTTONDOWN, word, clicks);
        w.mouse(SDL_MOUSEBUTTONUP, word, clicks);
    }
    w.host->step(0);
    EXPECT_EQ(field.selectedRange(), (kit::TextRange{3, 2}));
    w.text(SDL_TEXTINPUT, "9");
    EXPECT_EQ(field.text(), "yz 9");

    // A drag with the button held.
    w.mouse(SDL_MOUSEBUTTONDOWN, {xOf(""), 210});
    w.mouse(SDL_MOUSEMOTION, {xOf("y"), 210});
    w.mouse(SDL_MOUSEMOTION, {xOf("yz"), 211});
    w.mouse(SDL_MOUSEBUTTONUP, {xOf("yz"), 211});
    w.host->step(0);
    EXPECT_EQ(field.selectedRange(), (kit::TextRange{0, 2}));
    w.text(SDL_TEXTINPUT, "8");
    EXPECT_EQ(field.text(), "8 9");
}

// A word an input method commits comes in one text event and goes in whole
// or not at all: never cut to the room the field has left. Over a selection
// it replaces the selection; refused, it leaves the field and its selection
// as they were. A click elsewhere commits the word being composed before
// the button reads the field, and the input method starts afresh: the next
// key is the field's.
TEST(DesktopHost, ACommittedWordGoesInWholeOrNotAtAll) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    auto& field = *w.screen->name;
    field.setMaxLength(4);
    int refused = 0;
    kit::Observation told(&w, kit::TextFieldEditRefusedNotification, &field,
                          [&refused](const kit::Notification&) { ++refused; });
    w.click({100, 210});
    w.text(SDL_TEXTEDITING, "gongshang");
    w.text(SDL_TEXTINPUT, "工商");
    EXPECT_EQ(field.text(), "工商");
    w.text(SDL_TEXTEDITING, "yinhang");
    w.text(SDL_TEXTINPUT, "银行卡号");
    EXPECT_EQ(field.text(), "工商");
    EXPECT_EQ(refused, 1);
    w.text(SDL_TEXTINPUT, "银行");
    EXPECT_EQ(field.text(), "工商银行");

    w.key(SDLK_LEFT, KMOD_LSHIFT);
    w.key(SDLK_LEFT, KMOD_LSHIFT);
    w.text(SDL_TEXTEDITING, "zhaoshang");
    w.text(SDL_TEXTINPUT, "招商银行");
    EXPECT_EQ(field.text(), "工商银行");
    EXPECT_EQ(field.selectedRange(), (kit::TextRange{2, 2}));
    EXPECT_EQ(refused, 2);
    w.text(SDL_TEXTEDITING, "zhaoshang");
    w.text(SDL_TEXTINPUT, "招商");
    EXPECT_EQ(field.text(), "工商招商");

    std::string read;
    w.screen->add->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { read = field.text(); });
    w.key(SDLK_BACKSPACE);
    w.key(SDLK_BACKSPACE);
    w.text(SDL_TEXTEDITING, "ni");
    w.click({80, 152});  // Add
    EXPECT_EQ(read, "工商ni");
    EXPECT_FALSE(field.hasMarkedText());
    w.key(SDLK_BACKSPACE);
    EXPECT_EQ(field.text(), "工商n");
}

TEST(DesktopHost, CopyAndPasteGoThroughTheDesktopClipboard) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    auto& field = *w.screen->name;
    w.click({100, 210});

    // Another program copied an SMS code; the number pad keeps its digits, in one edit.
    field.setKeyboardType(kit::KeyboardType::NumberPad);
    int changes = 0;
    field.addAction(kit::ControlEventEditingChanged, [&](kit::Control&) { ++changes; });
    SDL_SetClipboardText("验证码 123 456");
    w.key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field.text(), "123456");
    EXPECT_EQ(changes, 1);

    // Ours reach the desktop: a selection copied or cut, and the application's own copies.
    w.key(SDLK_a, KMOD_LCTRL);
    w.key(SDLK_c, KMOD_RCTRL);
    char* got = SDL_GetClipboardText();
    EXPECT_STREQ(got, "123456");
    SDL_free(got);
    w.key(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(field.text(), "");
    kit::Pasteboard::general().setString(std::string("ABC123"));
    got = SDL_GetClipboardText();
    EXPECT_STREQ(got, "ABC123");
    SDL_free(got);

    // Without a host the pasteboard is the application's own again.
    w.host.reset();
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "ABC123");
    kit::Pasteboard::general().clear();
}

TEST(DesktopHost, WheelingOnPastTheEndOfAListLoadsTheNextPage) {
    HostWorld w;
    auto sv = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, 375, 400});
    sv->setContentSize({375, 800});
    w.screen->view()->addSubview(sv);
    int loads = 0;
    auto footer = kit::RefreshFooter::attach(sv, [&] { ++loads; });
    ASSERT_TRUE(w.host->open()) << w.host->error();
    w.mouse(SDL_MOUSEMOTION, {200, 200});
    auto notches = [&](int n) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = w.host->windowId();
        e.wheel.y = -1;
        e.wheel.preciseY = -1;
        for (int i = 0; i < n; ++i) {
            SDL_PushEvent(&e);
            w.host->step(0);
        }
        w.loop.advance(1);
        w.host->step(0);
    };
    notches(30);
    EXPECT_EQ(loads, 1);
    notches(30);  // the page has not come: nothing more
    EXPECT_EQ(loads, 1);
    sv->setContentSize({375, 1600});
    footer->endRefreshing();
    notches(30);
    EXPECT_EQ(loads, 2);
}

TEST(DesktopHost, AResizedWindowLetterboxesThePhoneAndClicksStillLand) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    EXPECT_DOUBLE_EQ(w.host->scale(), 2);
    SDL_Window* sdl = SDL_GetWindowFromID(w.host->windowId());
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 1000, 1000);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = w.host->windowId();
    SDL_PushEvent(&resized);
    w.host->step(0);
    const double k = 1000.0 / 667;
    EXPECT_DOUBLE_EQ(w.host->scale(), k);
    const kit::Rect content = w.host->contentFrame();
    EXPECT_NEAR(content.minX(), (1000 - 375 * k) / 2, 1e-9);
    EXPECT_EQ(content.minY(), 0);

    // The Add button at (80, 152) points, wherever the window now shows it.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = w.host->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(content.minX() + 80 * k));
        e.button.y = static_cast<int>(std::lround(152 * k));
        SDL_PushEvent(&e);
    }
    w.host->step(0);
    EXPECT_EQ(w.screen->count, 1);
}

TEST(DesktopHost, ClosingTheWindowEndsTheRun) {
    HostWorld w;
    ASSERT_TRUE(w.host->open()) << w.host->error();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = w.host->windowId();
    SDL_PushEvent(&e);
    EXPECT_EQ(w.host->run(), 0);
    EXPECT_FALSE(w.host->isOpen());
    EXPECT_FALSE(w.host->step(0));

    HostWorld quit;
    ASSERT_TRUE(quit.host->open());
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_EQ(quit.host->run(), 0);
}

// A quit signal ends the run as the close button does: the session's end, Ctrl+C, the terminal closed.
TEST(DesktopHost, AQuitSignalEndsTheRun) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        HostWorld w;
        ASSERT_TRUE(w.host->open()) << w.host->error();
        // One this run was started with ignored (under nohup) stays ignored.
        if (!kit::quitwatch::takes(sig)) continue;
        ASSERT_EQ(raise(sig), 0);
        // The run waits for more than it takes: the signal's watch wakes it.
        for (int i = 0; i < 400 && w.host->step(5); ++i) {
        }
        EXPECT_FALSE(w.host->isOpen()) << sig;
        EXPECT_EQ(kit::DesktopHost::quitSignal(), sig);
    }
}

// ...and ends the process when the run is stuck in a frame that does not end,
// once what must not be cut short has finished.
TEST(DesktopHostDeathTest, TerminationDuringAStuckFrameEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            drivertest::DriverWorld world;
            kit::DesktopHost::Options o;
            o.visible = false;
            o.quit.graceSeconds = 0.2;
            o.quit.beforeForced = [](const char*) {
                usleep(300000);
                std::fputs("the write under way finished\n", stderr);
            };
            kit::DesktopHost host(world.window, world.loop, o);
            if (!host.open()) std::exit(2);
            world.loop.post([] {
                raise(SIGTERM);
                // Much longer than the grace: the frame ends only if nothing ends the process first.
                for (int i = 0; i < 3000; ++i) usleep(10000);
            });
            host.step(0);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "the write under way finished");
}

}  // namespace
