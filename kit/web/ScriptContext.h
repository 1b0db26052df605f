#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

typedef struct duk_hthread duk_context;

namespace kit {

// One page's script world (Duktape): a fresh global object per page with a
// small browser-like environment and no DOM: window/self (the global),
// console.log/warn/error (silent), location (href, assign, replace; setting
// it asks for a navigation), document.title and document.URL.
// Memory and time are capped: a script that fails stops alone, the page goes
// on; a script that runs past the time budget is stopped and timedOut() says so.
class ScriptContext {
public:
    // Where a script asked the page to go (location.href = ..., assign, replace).
    using NavigationHandler = std::function<void(const std::string& url)>;

    explicit ScriptContext(std::string pageUrl = {}, std::string title = {});
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    void setNavigationHandler(NavigationHandler handler) { navigate_ = std::move(handler); }

    // Runs a script. False when it threw or did not compile; error gets the message.
    bool run(const std::string& source, std::string* error = nullptr);
    // Evaluates and returns the result as text: "" for undefined, null and
    // errors; numbers, booleans and objects as their string forms.
    std::string evaluate(const std::string& source);

    const std::string& pageUrl() const { return pageUrl_; }
    // Whether the last run() or evaluate() was stopped for running too long.
    bool timedOut() const;

    static constexpr std::size_t kMemoryLimit = 32u << 20;
    // Real time one run() or evaluate() may take; tests shorten it.
    static constexpr double kDefaultTimeBudget = 1.5;
    static void setTimeBudget(double seconds);
    static double timeBudget();

    // Memory use and deadline of one context; public for the engine's time-out hook.
    struct Heap;

private:
    static int nativeNavigate(duk_context* ctx);
    static int nativePageUrl(duk_context* ctx);
    static ScriptContext* self(duk_context* ctx);
    void arm();
    void disarm();

    std::unique_ptr<Heap> heap_;
    duk_context* ctx_ = nullptr;
    std::string pageUrl_;
    NavigationHandler navigate_;
};

}  // namespace kit
