// The keyboard and the scroll views it covers: what it covers counts as inset
// while it is up, the field being edited is scrolled into the space above it,
// and the space goes with it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

namespace {

using kit::Rect;

constexpr double kRow = 55;

// A form below a 64-point bar: ten rows of 55 points in a scroll view whose
// frame, as the screens lay out theirs, runs past the window's foot by the
// bar's height, which its bottom inset gives back.
class KeyboardInsetTest : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<kit::ScrollView> form = std::make_shared<kit::ScrollView>(Rect(0, 64, 375, 667));
    std::vector<std::shared_ptr<kit::TextField>> fields;

    void SetUp() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        window->setHidden(false);
        form->setContentSize({375, 10 * kRow});
        form->setContentInset({0, 0, 64, 0});
        form->setAlwaysBounceVertical(true);
        for (int i = 0; i < 10; ++i) {
            auto row = std::make_shared<kit::View>(Rect(0, i * kRow, 375, kRow));
            auto field = std::make_shared<kit::TextField>(Rect(130, 8, 230, 40));
            field->setKeyboardType(kit::KeyboardType::NumberPad);
            row->addSubview(field);
            form->addSubview(row);
            fields.push_back(field);
        }
        window->addSubview(form);
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    double keyboardTop() const { return kit::Keyboard::shared().frame().y(); }
    // Where the row of field i lies in the window once everything has moved.
    Rect rowOnScreen(int i) {
        loop.advance(0.3);
        const auto& row = fields[static_cast<std::size_t>(i)]->superview();
        return row->convertRectTo(row->bounds(), nullptr);
    }
};

TEST_F(KeyboardInsetTest, TheEditedRowIsScrolledAboveTheKeypadAndTheSpaceGoesBack) {
    // Rows 0-6 stand clear of a 216-point keypad; 7 and below lie under it.
    ASSERT_TRUE(fields[1]->becomeFirstResponder());
    EXPECT_EQ(form->contentOffset().y, 0);  // already in view: nothing moves
    EXPECT_EQ(form->keyboardOverlap(), 64 + 667 - keyboardTop());

    for (int i : {7, 9, 8}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(fields[static_cast<std::size_t>(i)]->becomeFirstResponder());
        const Rect row = rowOnScreen(i);
        EXPECT_LE(row.maxY(), keyboardTop() + 1e-6);
        EXPECT_GE(row.minY(), 64 - 1e-6);
    }
    // Moving back up keeps the offset while the row shows.
    const double offset = form->contentOffset().y;
    ASSERT_TRUE(fields[6]->becomeFirstResponder());
    EXPECT_LE(rowOnScreen(6).maxY(), keyboardTop() + 1e-6);
    EXPECT_EQ(form->contentOffset().y, offset);

    fields[6]->resignFirstResponder();
    loop.advance(0.3);
    EXPECT_EQ(form->keyboardOverlap(), 0);
    EXPECT_EQ(form->contentOffset().y, form->maxContentOffset().y);
    EXPECT_EQ(form->maxContentOffset().y, 0);  // ten rows fit the screen again
}

TEST_F(KeyboardInsetTest, WhatTheKeypadCoversCanBeScrolledAboveIt) {
    // A list below a search field that is not inside it (the city search).
    auto search = std::make_shared<kit::TextField>(Rect(0, 0, 375, 40));
    window->addSubview(search);
    form->setContentSize({375, 30 * kRow});
    const double before = form->maxContentOffset().y;
    ASSERT_TRUE(search->becomeFirstResponder());
    loop.advance(0.3);
    EXPECT_EQ(form->contentOffset().y, 0);  // the list is not moved for a field outside it
    EXPECT_EQ(form->maxContentOffset().y, before + form->keyboardOverlap() - 64);
    // Scrolled to its end, the last row stands on the keypad's top edge.
    form->setContentOffset(form->maxContentOffset());
    const auto& last = fields.back()->superview();  // row 9; place a last row at the content's end
    last->setFrame({0, 29 * kRow, 375, kRow});
    EXPECT_NEAR(rowOnScreen(9).maxY(), keyboardTop(), 1e-6);

    search->resignFirstResponder();
    loop.advance(0.3);
    EXPECT_EQ(form->maxContentOffset().y, before);
    EXPECT_EQ(form->contentOffset().y, before);
}

// A field's hint (the line under it that says what it may take) is kept
// above the keypad with it when both fit; one too far below is given up for
// the field alone.
TEST_F(KeyboardInsetTest, AFieldsHintIsKeptAboveTheKeypadWithIt) {
    form->keepHintWithField(fields[6], fields[7]->superview());
    form->keepHintWithField(fields[0], fields[9]->superview());
    ASSERT_TRUE(fields[6]->becomeFirstResponder());
    EXPECT_NEAR(rowOnScreen(7).maxY(), keyboardTop(), 1e-6);
    EXPECT_GE(rowOnScreen(6).minY(), 64 - 1e-6);

    ASSERT_TRUE(fields[0]->becomeFirstResponder());
    EXPECT_NEAR(rowOnScreen(0).minY(), 64, 1e-6);
    EXPECT_GT(rowOnScreen(9).minY(), keyboardTop());
}

TEST_F(KeyboardInsetTest, APagerKeepsItsPages) {
    form->setPagingEnabled(true);
    ASSERT_TRUE(fields[9]->becomeFirstResponder());
    loop.advance(0.3);
    EXPECT_EQ(form->keyboardOverlap(), 0);
    EXPECT_EQ(form->contentOffset().y, 0);
}

}  // namespace
