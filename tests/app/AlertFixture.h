/*
 * Gives alert tests a key window sized like a phone screen, with a light page, a dark top bar and
 * a balance label beneath any alert. It also adds helpers to tap a view at its centre, find where
 * pictures go and compare rects. SetUp builds the 375 x 667 screen. useScreen can be called again
 * for another size; each call asks useWindow for that size and then adds a new page to the window.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "kit/ui/Label.h"

// A key window on a chosen screen, a manual clock and a plain screen beneath.
class AlertFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        useScreen(375, 667);
    }

    // The page takes the window's bounds as set by useWindow, so it must come after that call. The
    // bar is 64 points tall across the full width, and the label is inset 15 points on each side,
    // e.g. 345 wide on a 375-point screen.
    void useScreen(double w, double h) {
        useWindow(w, h);
        auto page = std::make_shared<kit::View>(window->bounds());
        page->setBackgroundColor(kit::Color::hex(0xF3F3F3));
        auto bar = std::make_shared<kit::View>(kit::Rect(0, 0, w, 64));
        bar->setBackgroundColor(kit::Color::hex(0x313030));
        page->addSubview(bar);
        auto label = std::make_shared<kit::Label>(kit::Rect(15, 90, w - 30, 30));
        label->setText("可用余额 12,345.00元");
        page->addSubview(label);
        window->addSubview(page);
        window->makeKeyAndVisible();
    }

    // Converts the view's centre to window coordinates (nullptr target), so the tap goes through
    // the window's hit testing rather than straight to the view.
    void tap(const std::shared_ptr<kit::View>& v) {
        window->tapAt(v->convertPointTo({v->bounds().midX(), v->bounds().midY()}, nullptr));
    }

    // Pictures go to MARVOLT_SNAPSHOT_DIR when it is set; "" otherwise.
    static std::string snapshotPath(const std::string& name) {
        const char* dir = std::getenv("MARVOLT_SNAPSHOT_DIR");
        // An unset variable and an empty one both give an empty path, which callers read as "take
        // no picture".
        return dir && *dir ? std::string(dir) + "/" + name : std::string();
    }
};

// Each edge gets a 1e-6 tolerance because grid frames are products of fractional factors; the
// trace names the rect that failed.
inline void expectRect(const kit::Rect& actual, const kit::Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}
