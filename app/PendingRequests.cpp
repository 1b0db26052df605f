#include "app/PendingRequests.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/InFlight.h"
#include "app/Service.h"
#include "app/Session.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"

namespace {

constexpr const char* kEntriesKey = "entries";
constexpr const char* kSetAsideKey = "setAside";
constexpr const char* kVersionKey = "version";
constexpr int kVersion = 1;
// What is set aside is kept for whoever looks into the file, within reason.
constexpr std::size_t kSetAsideKept = 100;

std::vector<PendingRequests::Road>& roads() {
    static std::vector<PendingRequests::Road> all;
    return all;
}

const PendingRequests::Road* roadNamed(const std::string& name) {
    for (const auto& road : roads())
        if (road.name == name) return &road;
    return nullptr;
}

std::unique_ptr<PendingRequests>& sharedSlot() {
    static std::unique_ptr<PendingRequests> slot;
    return slot;
}

double loopNow() { return kit::RunLoop::hasMain() ? kit::RunLoop::main().now() : 0; }

// The loop's time of a moment on the calendar clock.
double loopTimeOf(long long wallMillis) {
    return loopNow() - static_cast<double>(kit::wallClockMillis() - wallMillis) / 1000.0;
}

long long timeoutMillis() { return std::llround(ZTHTTPClient::timeoutSeconds() * 1000); }


}  // namespace

struct PendingRequests::Entry {
    enum class State { Out, Unknown, Doubted };

    std::string id;
    std::string account;
    std::string key;
    std::string road;
    std::string what;
    kit::Json terms;
    kit::Json before;
    State state = State::Out;
    bool sentHere = false;  // by this run, whose screens said its outcome was unknown
    long long sentAtWall = 0;
    long long lostAtWall = 0;
    // The loss on the loop's clock: set here for a loss seen by this run,
    // else reckoned from the calendar once the loop runs.
    std::optional<double> lostAtLoop;
    double lostAt() {
        if (!lostAtLoop && kit::RunLoop::hasMain()) lostAtLoop = loopTimeOf(lostAtWall);
        return lostAtLoop.value_or(0);
    }
    std::shared_ptr<Look> look;
    kit::DelayedCall next;
};

struct PendingRequests::Press {
    std::function<void()> again;
    std::set<std::string> waiting;
    bool found = false;
    bool unanswered = false;
};

namespace {

using Entry = PendingRequests::Entry;

const char* stateName(Entry::State state) {
    switch (state) {
        case Entry::State::Out: return "out";
        case Entry::State::Unknown: return "unknown";
        case Entry::State::Doubted: return "doubted";
    }
    return "out";
}

std::optional<Entry::State> stateNamed(const std::string& name) {
    if (name == "out") return Entry::State::Out;
    if (name == "unknown") return Entry::State::Unknown;
    if (name == "doubted") return Entry::State::Doubted;
    return std::nullopt;
}

kit::Json toJson(const Entry& e) {
    return {{"id", e.id},          {"account", e.account},       {"key", e.key},
            {"road", e.road},      {"what", e.what},             {"terms", e.terms},
            {"before", e.before},  {"state", stateName(e.state)}, {"sentAt", e.sentAtWall},
            {"lostAt", e.lostAtWall}};
}

const kit::Json* member(const kit::Json& item, const char* name) {
    const auto it = item.find(name);
    return it == item.end() ? nullptr : &*it;
}

std::optional<std::string> textMember(const kit::Json& item, const char* name, bool mayBeEmpty) {
    const kit::Json* value = member(item, name);
    if (!value || !value->is_string()) return std::nullopt;
    std::string text = value->get<std::string>();
    if (text.empty() && !mayBeEmpty) return std::nullopt;
    return text;
}

// An entry as written, or nothing when it is not one this version writes.
std::unique_ptr<Entry> fromJson(const kit::Json& item) {
    if (!item.is_object()) return nullptr;
    const auto id = textMember(item, "id", false);
    const auto account = textMember(item, "account", true);
    const auto key = textMember(item, "key", false);
    const auto road = textMember(item, "road", false);
    const auto what = textMember(item, "what", true);
    const auto state = textMember(item, "state", false);
    const kit::Json* terms = member(item, "terms");
    const kit::Json* sentAt = member(item, "sentAt");
    const kit::Json* lostAt = member(item, "lostAt");
    if (!id || !account || !key || !road || !what || !state || !stateNamed(*state)) return nullptr;
    if (!terms || !terms->is_object() || !sentAt || !sentAt->is_number_integer() || !lostAt ||
        !lostAt->is_number_integer())
        return nullptr;
    auto e = std::make_unique<Entry>();
    e->id = *id;
    e->account = *account;
    e->key = *key;
    e->road = *road;
    e->what = *what;
    e->terms = *terms;
    if (const kit::Json* before = member(item, "before")) e->before = *before;
    e->state = *stateNamed(*state);
    e->sentAtWall = sentAt->get<long long>();
    e->lostAtWall = lostAt->get<long long>();
    return e;
}

}  // namespace

void PendingRequests::addRoad(Road road) {
    auto& all = roads();
    std::erase_if(all, [&](const Road& r) { return r.name == road.name; });
    all.push_back(std::move(road));
}

const PendingRequests::Road* PendingRequests::road(const std::string& name) { return roadNamed(name); }

PendingRequests& PendingRequests::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot.reset(new PendingRequests());
    return *slot;
}

void PendingRequests::reset() { sharedSlot().reset(); }

PendingRequests::PendingRequests() {
    const auto& defaults = kit::UserDefaults::standard();
    if (defaults.isInMemory()) file_ = std::make_unique<kit::UserDefaults>();
    else file_ = std::make_unique<kit::UserDefaults>(std::filesystem::path(defaults.filePath()).parent_path(), kFileName);
    readFile();
}

PendingRequests::~PendingRequests() = default;

void PendingRequests::readFile() {
    const kit::Json items = file_->get(kEntriesKey);
    bool changed = false;
    if (!items.is_null() && !items.is_array()) {
        setAside(items);
        changed = true;
    } else if (items.is_array()) {
        for (const auto& item : items) {
            auto e = fromJson(item);
            if (!e || entries_.contains(e->id)) {
                setAside(item);
                changed = true;
                continue;
            }
            // Sent by an earlier run, which ended before its reply: unknown
            // since the time-out would have ended it at the latest.
            if (e->state == Entry::State::Out) {
                e->state = Entry::State::Unknown;
                e->lostAtWall = e->sentAtWall + timeoutMillis();
                changed = true;
            }
            entries_[e->id] = std::move(e);
        }
    }
    if (changed) write();
}

void PendingRequests::setAside(kit::Json item) {
    kit::Json aside = file_->get(kSetAsideKey);
    if (!aside.is_array()) aside = kit::Json::array();
    aside.push_back(std::move(item));
    while (aside.size() > kSetAsideKept) aside.erase(aside.begin());
    file_->set(kSetAsideKey, std::move(aside));
}

bool PendingRequests::write() {
    kit::Json items = kit::Json::array();
    for (const auto& [id, e] : entries_) items.push_back(toJson(*e));
    file_->set(kVersionKey, kVersion);
    file_->set(kEntriesKey, std::move(items));
    return file_->synchronize();
}

PendingRequests::Entry* PendingRequests::entry(const std::string& id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

std::vector<PendingRequests::Entry*> PendingRequests::entriesOf(const std::string& key) const {
    std::vector<Entry*> found;
    if (entries_.empty()) return found;
    const std::string account = Session::currentAccount();
    for (const auto& [id, e] : entries_)
        if (e->key == key && e->account == account && e->state != Entry::State::Out) found.push_back(e.get());
    return found;
}

void PendingRequests::forget(const std::string& id) {
    if (entries_.erase(id) > 0) write();
}

std::string PendingRequests::remember(const std::string& key, const Request& request) {
    const Road* road = roadNamed(request.road);
    if (!road) return {};
    const std::string account = Session::currentAccount();
    passes_.erase(key);
    // A new request of the same terms: one of them in doubt could no longer be
    // told from it.
    std::erase_if(entries_, [&](const auto& item) {
        const Entry& e = *item.second;
        return e.key == key && e.account == account && e.state == Entry::State::Doubted && e.terms == request.terms;
    });
    auto e = std::make_unique<Entry>();
    e->sentAtWall = kit::wallClockMillis();
    e->id.append("r").append(std::to_string(e->sentAtWall)).append("-").append(std::to_string(++serial_));
    e->account = account;
    e->key = key;
    e->road = request.road;
    e->terms = request.terms.is_object() ? request.terms : kit::Json::object();
    e->before = request.before;
    e->what = road->describe ? road->describe(e->terms) : std::string();
    e->sentHere = true;
    const std::string id = e->id;
    entries_[id] = std::move(e);
    if (!write()) {
        entries_.erase(id);
        write();
        return {};
    }
    return id;
}

void PendingRequests::answered(const std::string& id) { forget(id); }

PendingRequests::Entry* PendingRequests::unknownFrom(const std::string& id, long long inMillis) {
    Entry* e = entry(id);
    if (!e || e->state != Entry::State::Out) return nullptr;
    e->state = Entry::State::Unknown;
    e->lostAtWall = kit::wallClockMillis() + inMillis;
    if (kit::RunLoop::hasMain()) e->lostAtLoop = loopNow() + static_cast<double>(inMillis) / 1000.0;
    write();
    schedule(*e);
    return e;
}

void PendingRequests::lost(const std::string& id) {
    if (Entry* e = unknownFrom(id, 0)) look(*e);
}

void PendingRequests::dropped(const std::string& id) {
    // Let go before its time-out (the program ending): the service may be at
    // it until then, as it would have been had the reply been awaited.
    if (const Entry* e = entry(id))
        unknownFrom(id, std::max(0LL, e->sentAtWall + timeoutMillis() - kit::wallClockMillis()));
}

bool PendingRequests::mayBeNotDone(Entry& e) const {
    // Without a run loop nothing comes later: the first look decides.
    if (!kit::RunLoop::hasMain()) return true;
    return loopNow() + 1e-6 >= e.lostAt() + kConfirmAfter;
}

void PendingRequests::schedule(Entry& e) {
    const std::string id = e.id;
    const double now = loopNow();
    if (e.state == Entry::State::Unknown) {
        // The look that may say "not done".
        const double in = e.lostAt() + kConfirmAfter - now;
        if (in > 0)
            e.next.start(in, [this, id] {
                if (Entry* x = entry(id)) look(*x);
            });
        return;
    }
    if (e.state != Entry::State::Doubted) return;
    const double left = e.lostAt() + kDoubtFor - now;
    if (left <= 0) {
        forget(id);
        return;
    }
    e.next.start(std::min(kLookEvery, left), [this, id] {
        Entry* x = entry(id);
        if (!x) return;
        if (x->account != Session::currentAccount()) return;
        if (loopNow() + 1e-6 >= x->lostAt() + kDoubtFor) {
            forget(id);
            return;
        }
        look(*x);
        if ((x = entry(id))) schedule(*x);
    });
}

void PendingRequests::look(Entry& e) {
    if (e.look || e.account != Session::currentAccount() || e.account.empty()) return;
    const Road* road = roadNamed(e.road);
    if (!road || !road->read) {
        // A kind this version cannot read: kept aside, never acted on.
        setAside(toJson(e));
        forget(e.id);
        return;
    }
    auto look = std::make_shared<Look>();
    look->entry = e.id;
    e.look = look;
    const kit::Json terms = e.terms;
    InFlight::whileLooking(look, [&] { road->read(terms); });
}

void PendingRequests::lookEnded(const std::shared_ptr<Look>& look) {
    if (look->answered || look->out > 0) return;
    Entry* e = entry(look->entry);
    if (!e || e->look != look) return;
    e->look.reset();
    const bool toldUnknown = e->state == Entry::State::Unknown && e->sentHere;
    // Still unknown, said as such where it was said before.
    if (!lookConcluded(look->entry, std::nullopt) && toldUnknown) Service::showErrorWithMsg(kUnknownNotice);
}

void PendingRequests::saw(const std::string& path, const kit::Json& asked, const kit::Json& reply) {
    // Every reply of the service passes here: nothing in doubt, nothing to read.
    if (entries_.empty()) return;
    const std::string account = Session::currentAccount();
    if (account.empty()) return;
    std::vector<std::pair<std::string, Judgement>> verdicts;
    for (const auto& [id, e] : entries_) {
        // One whose reply may still come is the reply's to settle.
        if (e->account != account || e->state == Entry::State::Out) continue;
        const Road* road = roadNamed(e->road);
        if (!road || !road->judge) continue;
        if (auto judgement = road->judge(e->terms, e->before, path, asked, reply))
            verdicts.emplace_back(id, std::move(*judgement));
    }
    for (const auto& [id, judgement] : verdicts) settle(id, judgement);
}

void PendingRequests::settle(const std::string& id, const Judgement& judgement) {
    Entry* e = entry(id);
    if (!e) return;
    const bool looked = e->look != nullptr;
    // Any fresh list is as good as the look's own.
    if (looked) {
        e->look->answered = true;
        e->look.reset();
    }
    if (judgement.verdict == Verdict::Done) {
        foundDone(*e, judgement.truth);
        lookConcluded(id, Verdict::Done);
        return;
    }
    if (!looked) return;
    foundNotDone(*e, judgement.truth);
    lookConcluded(id, Verdict::NotDone);
}

void PendingRequests::foundDone(Entry& e, const kit::Json& truth) {
    const std::string key = e.key;
    const std::string id = e.id;
    const std::string what = e.what;
    const Road* road = roadNamed(e.road);
    const std::function<void()> refresh = road ? road->found : nullptr;
    const bool waited = e.state == Entry::State::Unknown;
    ++found_[key];
    forget(id);
    // Its own screen, in front and still waiting, shows the success it was.
    if (const auto own = waited ? InFlight::senderOf(key, id, Verdict::Done) : std::nullopt) {
        (*own)(truth);
    } else {
        Service::showSuccessWithMsg("上一笔" + what + "已提交");
        InFlight::reloadScreens(key);
    }
    if (refresh) refresh();
}

void PendingRequests::foundNotDone(Entry& e, const kit::Json& truth) {
    // Still in doubt, or too soon to tell.
    if (e.state != Entry::State::Unknown || !mayBeNotDone(e)) return;
    e.state = Entry::State::Doubted;
    write();
    schedule(e);
    const std::string key = e.key;
    const std::string what = e.what;
    if (const auto own = InFlight::senderOf(key, e.id, Verdict::NotDone)) {
        Service::showErrorWithMsg(kNotDoneNotice);
        if (*own) (*own)(truth);
        return;
    }
    Service::showErrorWithMsg(what.empty() ? std::string(kNotDoneNotice) : "上一笔" + what + "未成功，可以重新提交");
    InFlight::reloadScreens(key);
}

bool PendingRequests::lookConcluded(const std::string& id, std::optional<Verdict> verdict) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
        const auto press = it->second;
        if (!press->waiting.erase(id)) continue;
        if (verdict == Verdict::Done) press->found = true;
        else if (!verdict) press->unanswered = true;
        if (!press->waiting.empty()) return true;
        const std::string key = it->first;
        presses_.erase(it);
        if (press->found) return true;
        // A press that could not look sends nothing; the next one looks again.
        if (press->unanswered) {
            Service::showErrorWithMsg(kUnknownNotice);
            return true;
        }
        goOn(key, press->again);
        return true;
    }
    return false;
}

bool PendingRequests::busy(const std::string& key) const {
    if (presses_.contains(key)) return true;
    const auto list = entriesOf(key);
    return std::any_of(list.begin(), list.end(), [](const Entry* e) { return e->state == Entry::State::Unknown; });
}

bool PendingRequests::mayPress(const std::string& key, const std::function<void()>& again) {
    if (presses_.contains(key)) return false;
    const auto list = entriesOf(key);
    if (list.empty()) return true;
    std::vector<std::string> ids;
    for (const Entry* e : list) ids.push_back(e->id);
    const bool unknown =
        std::any_of(list.begin(), list.end(), [](const Entry* e) { return e->state == Entry::State::Unknown; });
    if (const auto pass = passes_.find(key); pass != passes_.end()) {
        if (!unknown && pass->second > loopNow()) return true;
        passes_.erase(pass);
    }
    if (unknown) {
        // Said as such; the look may settle it, as the look after the loss would.
        Service::showErrorWithMsg(kUnknownNotice);
        for (const auto& id : ids)
            if (Entry* e = entry(id)) look(*e);
        return false;
    }
    auto press = std::make_shared<Press>();
    press->again = again;
    presses_[key] = press;
    for (const auto& id : ids) {
        Entry* e = entry(id);
        if (!e) continue;
        if (!e->look) look(*e);
        if ((e = entry(id)) && e->look) press->waiting.insert(id);
    }
    if (press->waiting.empty()) {
        presses_.erase(key);
        goOn(key, again);
    }
    return false;
}

void PendingRequests::goOn(const std::string& key, const std::function<void()>& again) {
    // None turned up: the press goes on, and what follows it soon needs no look of its own.
    passes_[key] = loopNow() + kLookStands;
    if (again) again();
}

unsigned PendingRequests::found(const std::string& key) const {
    const auto it = found_.find(key);
    return it == found_.end() ? 0 : it->second;
}

void PendingRequests::activate() {
    const std::string account = Session::currentAccount();
    if (account == activated_) return;
    activated_ = account;
    if (account.empty()) return;
    std::vector<std::string> ids;
    for (const auto& [id, e] : entries_)
        if (e->account == account && e->state != Entry::State::Out) ids.push_back(id);
    for (const auto& id : ids) {
        if (Entry* e = entry(id)) schedule(*e);
        if (Entry* e = entry(id)) look(*e);
    }
}

std::vector<std::pair<std::string, std::string>> PendingRequests::outstanding(const std::string& key) const {
    const std::string account = Session::currentAccount();
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [id, e] : entries_)
        if (e->account == account && (key.empty() || e->key == key)) list.emplace_back(id, stateName(e->state));
    return list;
}
