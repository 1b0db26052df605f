// Placing the caret in, and drawing, a text field that holds one long line
// (a paste into a field without a length). Goals: the first click after the
// text changed measures the line once, in time linear in its length; every
// later click and every frame costs microseconds, whatever the line's length.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

// A window with one field at (20, 100, 200, 40) holding `bytes` of "12" lines
// as a paste leaves them (the line breaks gone).
struct Stage {
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect(0, 0, 375, 667));
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(kit::Rect(20, 100, 200, 40));
    std::string line;

    explicit Stage(std::size_t bytes) : line(bytes, '1') {
        for (std::size_t i = 1; i < line.size(); i += 2) line[i] = '2';
        window->setHidden(false);
        window->addSubview(field);
        field->setText(line);
        field->becomeFirstResponder();
    }
    ~Stage() {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    void click(double x) { kit::TouchDispatcher::tap(*window, {x, 120}); }
};

void BM_FirstClickAfterTheTextChanged(benchmark::State& state) {
    Stage stage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        stage.field->setText(stage.line);  // forgets what was measured
        state.ResumeTiming();
        stage.click(30);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FirstClickAfterTheTextChanged)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_LaterClick(benchmark::State& state) {
    Stage stage(static_cast<std::size_t>(state.range(0)));
    stage.click(30);
    double x = 25;
    for (auto _ : state) {
        stage.click(x);
        x = x >= 215 ? 25 : x + 7;
    }
}
BENCHMARK(BM_LaterClick)->Arg(10'000)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// One frame of the field, the caret at the line's end (the end shows) or at its start.
void BM_Draw(benchmark::State& state, bool caretAtEnd) {
    Stage stage(static_cast<std::size_t>(state.range(0)));
    kit::textinput::key(caretAtEnd ? "end" : "home");
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 120), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    kit::GraphicsContext ctx(cr.get(), 2);
    cairo_scale(cr.get(), 2, 2);
    stage.field->draw(ctx, stage.field->bounds());  // measures the line once
    for (auto _ : state) stage.field->draw(ctx, stage.field->bounds());
}
void BM_DrawCaretAtEnd(benchmark::State& state) { BM_Draw(state, true); }
void BM_DrawCaretAtStart(benchmark::State& state) { BM_Draw(state, false); }
BENCHMARK(BM_DrawCaretAtEnd)->Arg(10'000)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCaretAtStart)->Arg(10'000)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
