/*
 * Gives each page its own Duktape heap, whose allocator counts bytes against kMemoryLimit and
 * whose deadline the engine polls through kit_script_overrun. The constructor stores `this` in the
 * heap stash, installs two natives and the title as temporary globals, then runs kBootstrap, which
 * wraps them into window, location and document and deletes the globals. Every run() and
 * evaluate() arms the deadline before evaluating and disarms it afterwards, so timedOut()
 * describes the latest call. Static natives find their owning ScriptContext through the stash
 * entry.
 */
#include "kit/web/ScriptContext.h"

#include <duktape.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace kit {

namespace {

// The environment a page sees. The natives are captured and then removed
// from the global object, so page script cannot call them directly.
constexpr const char* kBootstrap = R"JS(
(function (g, navigate, pageUrl, title) {
    g.window = g;
    g.self = g;
    var quiet = function () {};
    g.console = { log: quiet, info: quiet, warn: quiet, error: quiet, debug: quiet };
    var go = function (u) { navigate(String(u)); };
    var location = {
        assign: go,
        replace: go,
        reload: function () {},
        toString: function () { return pageUrl(); }
    };
    Object.defineProperty(location, 'href', { get: function () { return pageUrl(); }, set: go });
    Object.defineProperty(g, 'location', { get: function () { return location; }, set: go });
    g.document = { title: title };
    Object.defineProperty(g.document, 'URL', { get: function () { return pageUrl(); } });
    Object.defineProperty(g.document, 'location', { get: function () { return location; }, set: go });
})(this, __kitNavigate, __kitPageUrl, __kitTitle);
delete this.__kitNavigate;
delete this.__kitPageUrl;
delete this.__kitTitle;
)JS";

// Allocations carry their size in front so the heap can stay under its cap.
constexpr std::size_t kHeader = alignof(std::max_align_t);

using SteadyClock = std::chrono::steady_clock;

// One budget for the whole process: arm() reads it at the start of each run, so a change also
// applies to later runs in contexts that already exist.
double g_timeBudget = ScriptContext::kDefaultTimeBudget;

}  // namespace

struct ScriptContext::Heap {
    // Bytes handed to the engine, not counting the size headers.
    std::size_t used = 0;
    // The running script's deadline; the engine asks kit_script_overrun every
    // so many instructions, and keeps unwinding while it answers yes.
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    // Sticky within a run: once set, kit_script_overrun keeps answering 1 until arm() clears it,
    // so the engine unwinds all the way out instead of resuming.
    bool overran = false;

    // Mallocs kHeader extra bytes and stores the requested size at the front; the engine gets the
    // address past the header, which stays max-aligned. Returns null when the cap would be passed.
    // For example, with 32 MiB as the cap and 31.9 MiB used, a 200 KiB request fails.
    static void* alloc(void* udata, duk_size_t size) {
        auto* heap = static_cast<Heap*>(udata);
        if (size == 0) return nullptr;
        if (heap->used + size > kMemoryLimit) return nullptr;
        auto* p = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (!p) return nullptr;
        std::memcpy(p, &size, sizeof size);
        heap->used += size;
        return p + kHeader;
    }
    // Reads the size back from the header, so used drops by exactly what alloc or realloc added
    // for this block.
    static void release(void* udata, void* ptr) {
        if (!ptr) return;
        auto* heap = static_cast<Heap*>(udata);
        auto* p = static_cast<unsigned char*>(ptr) - kHeader;
        std::size_t size = 0;
        std::memcpy(&size, p, sizeof size);
        heap->used -= size;
        std::free(p);
    }
    // A null pointer behaves as alloc and size 0 as release. Only growth is checked against the
    // cap: going from 100 to 150 bytes needs 50 bytes of room. If std::realloc fails, the old
    // block and the count stay as they were.
    static void* realloc(void* udata, void* ptr, duk_size_t size) {
        if (!ptr) return alloc(udata, size);
        if (size == 0) {
            release(udata, ptr);
            return nullptr;
        }
        auto* heap = static_cast<Heap*>(udata);
        auto* p = static_cast<unsigned char*>(ptr) - kHeader;
        std::size_t old = 0;
        std::memcpy(&old, p, sizeof old);
        if (size > old && heap->used + (size - old) > kMemoryLimit) return nullptr;
        auto* q = static_cast<unsigned char*>(std::realloc(p, size + kHeader));
        if (!q) return nullptr;
        std::memcpy(q, &size, sizeof size);
        heap->used = heap->used - old + size;
        return q + kHeader;
    }
};

}  // namespace kit

// The engine calls this with the heap's udata. Null udata never overruns, and a max deadline
// (between runs) never passes.
extern "C" int kit_script_overrun(void* heapUdata) {
    auto* heap = static_cast<kit::ScriptContext::Heap*>(heapUdata);
    if (!heap) return 0;
    if (!heap->overran && kit::SteadyClock::now() >= heap->deadline) heap->overran = true;
    return heap->overran ? 1 : 0;
}

namespace kit {

// Non-positive values fall back to the default, so 0 or -1 gives 1.5 s.
void ScriptContext::setTimeBudget(double seconds) { g_timeBudget = seconds > 0 ? seconds : kDefaultTimeBudget; }

double ScriptContext::timeBudget() { return g_timeBudget; }

bool ScriptContext::timedOut() const { return heap_->overran; }

// Clears the previous run's flag and converts the budget to clock ticks; with a budget of 1.5 the
// deadline is now + 1.5 s.
void ScriptContext::arm() {
    heap_->overran = false;
    heap_->deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(g_timeBudget));
}

// Between runs (and while the heap is torn down) nothing has a deadline.
void ScriptContext::disarm() { heap_->deadline = SteadyClock::time_point::max(); }

// heap_ is created first because its address is the allocator udata; it must outlive ctx_, which
// the destructor destroys explicitly.
ScriptContext::ScriptContext(std::string pageUrl, std::string title)
    : heap_(std::make_unique<Heap>()), pageUrl_(std::move(pageUrl)) {
    ctx_ = duk_create_heap(&Heap::alloc, &Heap::realloc, &Heap::release, heap_.get(), nullptr);
    if (!ctx_) throw std::runtime_error("script heap");
    // The stash is out of reach of page script; its "self" entry lets the static natives find this
    // object.
    duk_push_heap_stash(ctx_);
    duk_push_pointer(ctx_, this);
    duk_put_prop_string(ctx_, -2, "self");
    duk_pop(ctx_);

    // Registered under temporary global names; the bootstrap captures them in a closure and
    // deletes the names.
    duk_push_c_function(ctx_, &ScriptContext::nativeNavigate, 1);
    duk_put_global_string(ctx_, "__kitNavigate");
    duk_push_c_function(ctx_, &ScriptContext::nativePageUrl, 0);
    duk_put_global_string(ctx_, "__kitPageUrl");
    duk_push_lstring(ctx_, title.data(), title.size());
    duk_put_global_string(ctx_, "__kitTitle");
    std::string error;
    // The bootstrap runs under the time budget like any script. A failure throws, so no half-built
    // context is ever returned.
    if (!run(kBootstrap, &error)) throw std::runtime_error("script bootstrap: " + error);
}

ScriptContext::~ScriptContext() {
    disarm();
    // Cleared so that code the engine runs during teardown is not unwound by an earlier run's
    // overrun.
    heap_->overran = false;
    if (ctx_) duk_destroy_heap(ctx_);
}

// Pushes the stash and the stored pointer, then pops both, leaving the value stack as it found it.
ScriptContext* ScriptContext::self(duk_context* ctx) {
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, "self");
    auto* s = static_cast<ScriptContext*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return s;
}

int ScriptContext::nativeNavigate(duk_context* ctx) {
    duk_size_t len = 0;
    // A safe coercion, so an argument whose toString throws cannot escape the native; the length
    // keeps embedded NUL bytes.
    const char* url = duk_safe_to_lstring(ctx, 0, &len);
    ScriptContext* s = self(ctx);
    if (s && s->navigate_) s->navigate_(std::string(url, len));
    return 0;
}

// Returns 1 so the single pushed string becomes the call's result; without an owner it is "".
int ScriptContext::nativePageUrl(duk_context* ctx) {
    ScriptContext* s = self(ctx);
    const std::string url = s ? s->pageUrl_ : std::string();
    duk_push_lstring(ctx, url.data(), url.size());
    return 1;
}

bool ScriptContext::run(const std::string& source, std::string* error) {
    arm();
    // A protected eval leaves exactly one value on the stack, either the result or the error, and
    // the pop below removes it in both cases.
    const bool failed = duk_peval_lstring(ctx_, source.data(), source.size()) != 0;
    if (failed && error) {
        duk_size_t len = 0;
        const char* text = duk_safe_to_lstring(ctx_, -1, &len);
        *error = std::string(text, len);
    }
    duk_pop(ctx_);
    disarm();
    return !failed;
}

std::string ScriptContext::evaluate(const std::string& source) {
    arm();
    std::string out;
    // Converts only a successful, non-null, non-undefined result; in every other case out stays
    // "".
    if (duk_peval_lstring(ctx_, source.data(), source.size()) == 0 && !duk_is_null_or_undefined(ctx_, -1)) {
        duk_size_t len = 0;
        const char* text = duk_safe_to_lstring(ctx_, -1, &len);
        out.assign(text, len);
    }
    duk_pop(ctx_);
    disarm();
    return out;
}

}  // namespace kit
