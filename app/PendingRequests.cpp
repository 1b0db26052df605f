#include "app/PendingRequests.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "app/InFlight.h"
#include "app/MVInfoAlertView.h"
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

// The loop's time of a moment on the calendar clock. A moment ahead of now (a
// clock put back between two runs) is now: nothing waits on a clock's error.
double loopTimeOf(long long wallMillis) {
    const long long now = kit::wallClockMillis();
    return loopNow() - static_cast<double>(now - std::min(wallMillis, now)) / 1000.0;
}

long long timeoutMillis() { return std::llround(ZTHTTPClient::timeoutSeconds() * 1000); }

}  // namespace

struct PendingRequests::Entry {
    enum class State { Out, Unknown, Doubted, Done };

    std::string id;
    std::string account;
    std::string key;
    std::string road;
    std::string what;
    kit::Json terms;
    // Its key, road and terms, which tell the requests of the same terms (its group) from others.
    std::string group;
    kit::Json before;
    State state = State::Out;
    // Done by its own reply: kept only while requests of its terms are in
    // doubt, whose records are counted against its own too.
    bool answered = false;
    bool sentHere = false;  // by this run, whose screens said its outcome was unknown
    long long sentAtWall = 0;
    long long lostAtWall = 0;
    // The loss on the loop's clock: set here for a loss seen by this run,
    // else reckoned from the calendar once the loop runs.
    mutable std::optional<double> lostAtLoop;
    double lostAt() const {
        if (!lostAtLoop && kit::RunLoop::hasMain()) lostAtLoop = loopTimeOf(lostAtWall);
        return lostAtLoop.value_or(0);
    }
    bool unresolved() const { return state == State::Unknown || state == State::Doubted; }
    // How the person knows it.
    std::string name() const { return what.empty() ? std::string("请求") : what; }
    std::shared_ptr<Look> look;
    kit::DelayedCall next;
};

struct PendingRequests::Press {
    std::function<void()> again;
    std::set<std::string> waiting;
    bool found = false;
    bool unanswered = false;
};

// What the memory changes while it handles one event is written, and what it
// has to say told, once, when that event is handled.
class PendingRequests::Batch {
public:
    explicit Batch(PendingRequests& memory) : memory_(memory) { ++memory_.depth_; }
    ~Batch() {
        if (--memory_.depth_ == 0) memory_.flush();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    PendingRequests& memory_;
};

namespace {

using Entry = PendingRequests::Entry;

const char* stateName(Entry::State state) {
    switch (state) {
        case Entry::State::Out: return "out";
        case Entry::State::Unknown: return "unknown";
        case Entry::State::Doubted: return "doubted";
        case Entry::State::Done: return "done";
    }
    return "out";
}

std::optional<Entry::State> stateNamed(const std::string& name) {
    if (name == "out") return Entry::State::Out;
    if (name == "unknown") return Entry::State::Unknown;
    if (name == "doubted") return Entry::State::Doubted;
    if (name == "done") return Entry::State::Done;
    return std::nullopt;
}

kit::Json toJson(const Entry& e) {
    kit::Json item = {{"id", e.id},          {"account", e.account},       {"key", e.key},
                      {"road", e.road},      {"what", e.what},             {"terms", e.terms},
                      {"before", e.before},  {"state", stateName(e.state)}, {"sentAt", e.sentAtWall},
                      {"lostAt", e.lostAtWall}};
    if (e.answered) item["answered"] = true;
    return item;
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

// What tells a group of requests of the same kind and terms from another.
std::string groupKey(const Entry& e) {
    std::string key = e.key;
    key.append("\n").append(e.road).append("\n").append(e.terms.dump());
    return key;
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
    const kit::Json* answered = member(item, "answered");
    if (!id || !account || !key || !road || !what || !state || !stateNamed(*state)) return nullptr;
    if (!terms || !terms->is_object() || !sentAt || !sentAt->is_number_integer() || !lostAt ||
        !lostAt->is_number_integer() || (answered && !answered->is_boolean()))
        return nullptr;
    auto e = std::make_unique<Entry>();
    e->id = *id;
    e->account = *account;
    e->key = *key;
    e->road = *road;
    e->what = *what;
    e->terms = *terms;
    e->group = groupKey(*e);
    if (const kit::Json* before = member(item, "before")) e->before = *before;
    e->state = *stateNamed(*state);
    e->answered = answered && answered->get<bool>();
    // A stamp ahead of now is a clock put back since: it is now.
    const long long now = kit::wallClockMillis();
    e->sentAtWall = std::min(sentAt->get<long long>(), now);
    e->lostAtWall = std::min(lostAt->get<long long>(), now);
    return e;
}

// What stands for an item set aside: itself, or, too large to keep, its size.
kit::Json keptAside(kit::Json item) {
    const std::size_t bytes = item.dump().size();
    if (bytes <= PendingRequests::kSetAsideItemBytes) return item;
    return {{"tooLarge", true}, {"bytes", bytes}};
}

// The newest of `aside` that fit the bound, oldest first.
kit::Json bounded(const kit::Json& aside) {
    std::vector<kit::Json> kept;
    std::size_t bytes = 0;
    for (auto it = aside.rbegin(); it != aside.rend() && kept.size() < kSetAsideKept; ++it) {
        kit::Json item = keptAside(*it);
        bytes += item.dump().size();
        if (bytes > PendingRequests::kSetAsideBytes) break;
        kept.push_back(std::move(item));
    }
    kit::Json out = kit::Json::array();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) out.push_back(std::move(*it));
    return out;
}

std::string stillOut(const Entry& e) { return "上一笔" + e.name() + "正在处理，请稍候"; }

// Where the person looks for it when its outcome cannot be told here.
std::string whereToLook(const Entry& e) {
    const PendingRequests::Road* road = roadNamed(e.road);
    return road && !road->whereToLook.empty() ? road->whereToLook : std::string("记录");
}

// What shows its road afresh once one of it is found done.
std::function<void()> refreshOnFound(const Entry& e) {
    const PendingRequests::Road* road = roadNamed(e.road);
    return road ? road->found : nullptr;
}

bool olderFirst(const Entry* a, const Entry* b) {
    return a->sentAtWall != b->sentAtWall ? a->sentAtWall < b->sentAtWall : a->id < b->id;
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
    bool changedHere = false;
    if (const kit::Json aside = file_->get(kSetAsideKey); aside.is_array()) {
        kit::Json kept = bounded(aside);
        if (kept != aside) {
            file_->set(kSetAsideKey, std::move(kept));
            changedHere = true;
        }
    }
    if (!items.is_null() && !items.is_array()) {
        setAside(items);
        changedHere = true;
    } else if (items.is_array()) {
        for (const auto& item : items) {
            auto e = fromJson(item);
            if (!e || entries_.contains(e->id)) {
                setAside(item);
                changedHere = true;
                continue;
            }
            // Sent by an earlier run, which ended before its reply: unknown
            // since the time-out would have ended it at the latest.
            if (e->state == Entry::State::Out) {
                e->state = Entry::State::Unknown;
                e->lostAtWall = std::min(e->sentAtWall + timeoutMillis(), kit::wallClockMillis());
                changedHere = true;
            }
            entries_[e->id] = std::move(e);
        }
    }
    if (changedHere) write();
}

void PendingRequests::setAside(kit::Json item) {
    kit::Json aside = file_->get(kSetAsideKey);
    if (!aside.is_array()) aside = kit::Json::array();
    aside.push_back(keptAside(std::move(item)));
    file_->set(kSetAsideKey, bounded(aside));
}

bool PendingRequests::write() {
    kit::Json items = kit::Json::array();
    for (const auto& [id, e] : entries_) items.push_back(toJson(*e));
    file_->set(kVersionKey, kVersion);
    file_->set(kEntriesKey, std::move(items));
    dirty_ = false;
    return file_->synchronize();
}

void PendingRequests::flush() {
    if (dirty_) write();
    if (words_.empty()) return;
    const std::vector<Word> words = std::exchange(words_, {});
    std::string text = words.front().text;
    // Several at once are one notice, which the records say in full.
    if (words.size() > 1) text += "（另有" + std::to_string(words.size() - 1) + "条请求的结果，请查看记录）";
    Service::showHeldNotice(text, words.front().success);
}

void PendingRequests::tell(std::string text, bool success) {
    Batch batch(*this);
    words_.push_back({std::move(text), success});
}

PendingRequests::Entry* PendingRequests::entry(const std::string& id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

std::vector<PendingRequests::Entry*> PendingRequests::unresolvedOf(const std::string& key) const {
    std::vector<Entry*> found;
    if (entries_.empty()) return found;
    const std::string account = Session::currentAccount();
    for (const auto& [id, e] : entries_)
        if (e->key == key && e->account == account && e->unresolved()) found.push_back(e.get());
    return found;
}

bool PendingRequests::hasUnresolvedSibling(const Entry& e) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& item) {
        const Entry& g = *item.second;
        return &g != &e && g.account == e.account && g.group == e.group && g.unresolved();
    });
}

bool PendingRequests::withinDoubt(const Entry& e) const {
    if (!kit::RunLoop::hasMain()) return true;
    return loopNow() + 1e-6 < e.lostAt() + kDoubtFor;
}

void PendingRequests::forget(const std::string& id) {
    if (entries_.erase(id) > 0) changed();
}

void PendingRequests::prune() {
    const std::string account = Session::currentAccount();
    std::vector<const Entry*> spent;
    for (const auto& [id, e] : entries_)
        if (e->account == account && e->state == Entry::State::Done && (e->answered || !withinDoubt(*e)))
            spent.push_back(e.get());
    if (spent.empty()) return;
    // Kept while one of its terms is in doubt: its record is counted against theirs.
    std::set<std::string> inDoubt;
    for (const auto& [id, e] : entries_)
        if (e->account == account && e->unresolved()) inDoubt.insert(e->group);
    std::vector<std::string> gone;
    for (const Entry* e : spent)
        if (!inDoubt.contains(e->group)) gone.push_back(e->id);
    for (const auto& id : gone) forget(id);
}

std::string PendingRequests::remember(const std::string& key, const Request& request) {
    const Road* road = roadNamed(request.road);
    if (!road) return {};
    Batch batch(*this);
    const std::string account = Session::currentAccount();
    passes_.erase(key);
    // The person's word was for this one request.
    confirmed_.erase(key);
    auto e = std::make_unique<Entry>();
    e->sentAtWall = kit::wallClockMillis();
    e->id.append("r").append(std::to_string(e->sentAtWall)).append("-").append(std::to_string(++serial_));
    e->account = account;
    e->key = key;
    e->road = request.road;
    e->terms = request.terms.is_object() ? request.terms : kit::Json::object();
    e->group = groupKey(*e);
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

void PendingRequests::answered(const std::string& id, bool made, bool away) {
    Batch batch(*this);
    Entry* e = entry(id);
    if (!e) return;
    if (made && away) {
        // Looked at from now, as one found done after its reply was lost.
        e->lostAtWall = kit::wallClockMillis();
        e->lostAtLoop = loopNow();
        const std::string key = e->key;
        const std::function<void()> refresh = refreshOnFound(*e);
        keepDone(*e);
        InFlight::reloadScreens(key);
        if (refresh) refresh();
        return;
    }
    if (made && hasUnresolvedSibling(*e)) {
        e->state = Entry::State::Done;
        e->answered = true;
        changed();
        return;
    }
    forget(id);
}

void PendingRequests::keepDone(Entry& e) {
    // Kept a while: the same terms again are asked about.
    e.state = Entry::State::Done;
    e.answered = false;
    changed();
    schedule(e);
}

PendingRequests::Entry* PendingRequests::unknownFrom(const std::string& id, long long inMillis) {
    Entry* e = entry(id);
    if (!e || e->state != Entry::State::Out) return nullptr;
    e->state = Entry::State::Unknown;
    e->lostAtWall = kit::wallClockMillis() + inMillis;
    if (kit::RunLoop::hasMain()) e->lostAtLoop = loopNow() + static_cast<double>(inMillis) / 1000.0;
    changed();
    schedule(*e);
    return e;
}

void PendingRequests::lost(const std::string& id) {
    Batch batch(*this);
    if (Entry* e = unknownFrom(id, 0)) look(*e);
}

void PendingRequests::dropped(const std::string& id) {
    Batch batch(*this);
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
    const double end = e.lostAt() + kDoubtFor;
    double at = 0;
    if (e.state == Entry::State::Done) at = end;  // kept for the question until then
    else if (e.state == Entry::State::Unknown && now < e.lostAt() + kConfirmAfter) at = e.lostAt() + kConfirmAfter;
    else if (e.unresolved()) at = std::min(now + kLookEvery, end);
    else return;
    e.next.start(std::max(0.0, at - now), [this, id] { tick(id); });
}

void PendingRequests::tick(const std::string& id) {
    Batch batch(*this);
    Entry* e = entry(id);
    // Another account's waits for its sign-in.
    if (!e || e->account != Session::currentAccount()) return;
    if (!withinDoubt(*e)) {
        expire(id);
        return;
    }
    if (!e->unresolved()) return;
    look(*e);
    if ((e = entry(id))) schedule(*e);
}

void PendingRequests::expire(const std::string& id) {
    Batch batch(*this);
    Entry* e = entry(id);
    if (!e) return;
    if (e->unresolved()) {
        // The look under way has the last word.
        if (e->look) return;
        tell("上一笔" + e->name() + "始终未查到，请在" + whereToLook(*e) + "中核对", false);
        forget(id);
    }
    prune();
}

void PendingRequests::cannotBeShown(const std::string& id) {
    Entry* e = entry(id);
    if (!e) return;
    tell("上一笔" + e->name() + "结果未知，请在" + whereToLook(*e) + "中查看", false);
    forget(id);
}

void PendingRequests::look(Entry& e) {
    if (e.look || !e.unresolved() || e.account != Session::currentAccount() || e.account.empty()) return;
    const Road* road = roadNamed(e.road);
    if (!road || !road->read) {
        // A kind this version cannot read: kept aside, never acted on.
        setAside(toJson(e));
        forget(e.id);
        return;
    }
    // Its list no longer shows it: it can only be named, with where to look.
    if (road->shows && !road->shows(e.sentAtWall)) {
        cannotBeShown(e.id);
        return;
    }
    std::string readKey = e.road;
    readKey += '\n';
    if (road->readKey) readKey += road->readKey(e.terms);
    // One read under way shows them all.
    if (auto open = looks_[readKey].lock(); open && open->out > 0) {
        open->entries.insert(e.id);
        e.look = open;
        return;
    }
    auto fresh = std::make_shared<Look>();
    fresh->entries.insert(e.id);
    e.look = fresh;
    looks_[readKey] = fresh;
    std::erase_if(looks_, [](const auto& item) { return item.second.expired(); });
    const kit::Json terms = e.terms;
    InFlight::whileLooking(fresh, [&] { road->read(terms); });
}

void PendingRequests::lookEnded(const std::shared_ptr<Look>& look) {
    if (look->out > 0) return;
    Batch batch(*this);
    const std::vector<std::string> ids(look->entries.begin(), look->entries.end());
    look->entries.clear();
    bool stillUnknown = false;
    for (const auto& id : ids) {
        Entry* e = entry(id);
        if (!e || e->look != look) continue;
        e->look.reset();
        if (!withinDoubt(*e)) {
            expire(id);
            continue;
        }
        // Said again as the answer of the looks that follow the loss; the
        // later ones, made every minute, look in silence.
        const bool toldUnknown = e->state == Entry::State::Unknown && e->sentHere &&
                                 loopNow() < e->lostAt() + kConfirmAfter + ZTHTTPClient::timeoutSeconds() + 1;
        // A look that could not read is made again, as long as it is in doubt.
        schedule(*e);
        if (!lookConcluded(id, std::nullopt) && toldUnknown) stillUnknown = true;
    }
    // Still unknown, said as such where it was said before.
    if (stillUnknown) Service::showErrorWithMsg(kUnknownNotice);
}

void PendingRequests::saw(const std::string& path, const kit::Json& asked, const kit::Json& reply) {
    // Every reply of the service passes here: nothing in doubt, nothing to read.
    if (entries_.empty()) return;
    const std::string account = Session::currentAccount();
    if (account.empty()) return;
    Batch batch(*this);
    std::vector<std::pair<std::string, Judgement>> verdicts;
    std::map<std::string, std::vector<Entry*>> groups;
    for (const auto& [id, e] : entries_) {
        if (e->account != account) continue;
        const Road* road = roadNamed(e->road);
        if (!road || (road->shows && !road->shows(e->sentAtWall))) continue;
        if (road->find) {
            groups[e->group].push_back(e.get());
        } else if (road->judge && e->unresolved()) {
            // One whose reply may still come is the reply's to settle.
            if (auto judgement = road->judge(e->terms, e->before, path, asked, reply))
                verdicts.emplace_back(id, std::move(*judgement));
        }
    }
    for (auto& [key, group] : groups) {
        std::sort(group.begin(), group.end(), olderFirst);
        judgeGroup(group, path, asked, reply, verdicts);
    }
    for (const auto& [id, judgement] : verdicts) settle(id, judgement);
    prune();
}

void PendingRequests::judgeGroup(const std::vector<Entry*>& group, const std::string& path, const kit::Json& asked,
                                 const kit::Json& reply, std::vector<std::pair<std::string, Judgement>>& verdicts) {
    const bool inDoubt = std::any_of(group.begin(), group.end(), [](const Entry* e) { return e->unresolved(); });
    // One whose reply may still come is the reply's to settle: until then its
    // record could be anyone's.
    const bool out = std::any_of(group.begin(), group.end(), [](const Entry* e) { return e->state == Entry::State::Out; });
    if (!inDoubt || out) return;
    const Entry& first = *group.front();
    const Road* road = roadNamed(first.road);
    auto records = road->find(first.terms, first.before, path, asked, reply);
    if (!records) return;
    // The records of these terms since the first was sent, less those of the
    // ones known done, are the ones in doubt's, oldest first.
    const auto done = static_cast<std::size_t>(
        std::count_if(group.begin(), group.end(), [](const Entry* e) { return e->state == Entry::State::Done; }));
    std::size_t next = done;
    for (const Entry* e : group) {
        if (!e->unresolved()) continue;
        if (next < records->size()) verdicts.emplace_back(e->id, Judgement{Verdict::Done, (*records)[next++]});
        else verdicts.emplace_back(e->id, Judgement{Verdict::NotDone, nullptr});
    }
}

void PendingRequests::settle(const std::string& id, const Judgement& judgement) {
    Entry* e = entry(id);
    if (!e || !e->unresolved()) return;
    const bool looked = e->look != nullptr;
    // Any fresh list is as good as the look's own.
    if (looked) {
        e->look->entries.erase(id);
        e->look.reset();
    }
    if (judgement.verdict == Verdict::Done) {
        foundDone(id, judgement.truth);
        lookConcluded(id, Verdict::Done);
        return;
    }
    if (!looked) return;
    foundNotDone(id, judgement.truth);
    lookConcluded(id, Verdict::NotDone);
}

void PendingRequests::foundDone(const std::string& id, const kit::Json& truth) {
    Entry* e = entry(id);
    if (!e) return;
    const std::string key = e->key;
    const std::string name = e->name();
    const std::function<void()> refresh = refreshOnFound(*e);
    const bool waited = e->state == Entry::State::Unknown;
    keepDone(*e);
    ++found_[key];
    // A question asked of it as not found speaks no longer of what is known.
    if (auto question = question_.lock(); question && questionFor_ == id) question->dismiss();
    // Its own screen, in front and still waiting, shows the success it was.
    if (const auto own = waited ? InFlight::senderOf(key, id, Verdict::Done) : std::nullopt) {
        (*own)(truth);
    } else {
        tell("上一笔" + name + "已提交", true);
        InFlight::reloadScreens(key);
    }
    if (refresh) refresh();
}

void PendingRequests::foundNotDone(const std::string& id, const kit::Json& truth) {
    Entry* e = entry(id);
    // Still in doubt, or too soon to tell.
    if (!e || e->state != Entry::State::Unknown || !mayBeNotDone(*e)) return;
    if (!withinDoubt(*e)) {
        expire(id);
        return;
    }
    e->state = Entry::State::Doubted;
    changed();
    schedule(*e);
    const std::string key = e->key;
    const std::string name = e->name();
    // Its own screen, still in front, speaks of it; anywhere else it is named.
    if (const auto own = InFlight::senderOf(key, id, Verdict::NotDone)) {
        tell(kNotFoundNotice, false);
        if (*own) (*own)(truth);
        return;
    }
    tell("上一笔" + name + "暂未查到，请稍后查看记录", false);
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
    const auto list = unresolvedOf(key);
    return std::any_of(list.begin(), list.end(), [](const Entry* e) { return e->state == Entry::State::Unknown; });
}

const PendingRequests::Entry* PendingRequests::outFor(const std::string& key, const kit::Json* terms) const {
    const std::string account = Session::currentAccount();
    for (const auto& [id, e] : entries_) {
        if (e->account != account || e->key != key || e->state != Entry::State::Out) continue;
        const Road* road = roadNamed(e->road);
        if (!terms || !road || !road->confusable || road->confusable(e->terms, *terms)) return e.get();
    }
    return nullptr;
}

const PendingRequests::Entry* PendingRequests::earlierOfTerms(const std::string& key, const kit::Json* terms) const {
    const std::string account = Session::currentAccount();
    Entry* latest = nullptr;
    for (const auto& [id, e] : entries_) {
        if (e->account != account || e->key != key || (terms && e->terms != *terms)) continue;
        const bool asks = e->state == Entry::State::Doubted || (e->state == Entry::State::Done && !e->answered);
        if (!asks || !withinDoubt(*e)) continue;
        if (!latest || olderFirst(latest, e.get())) latest = e.get();
    }
    return latest;
}

bool PendingRequests::waitsForOneOut(const std::string& key, const kit::Json& terms) {
    const Entry* out = outFor(key, &terms);
    if (!out) return false;
    Service::showErrorWithMsg(stillOut(*out));
    return true;
}

bool PendingRequests::confirmed(const std::string& key, const kit::Json& terms) const {
    const auto it = confirmed_.find(key);
    if (it == confirmed_.end() || it->second.first != terms) return false;
    return !kit::RunLoop::hasMain() || it->second.second > loopNow();
}

bool PendingRequests::mayPress(const std::string& key, const std::function<void()>& again, const kit::Json* terms) {
    Batch batch(*this);
    if (presses_.contains(key)) return false;
    // One still out that this could be taken for: its answer comes first.
    if (const Entry* out = outFor(key, terms)) {
        Service::showErrorWithMsg(stillOut(*out));
        return false;
    }
    const auto list = unresolvedOf(key);
    if (!list.empty()) {
        std::vector<std::string> ids;
        for (const Entry* e : list) ids.push_back(e->id);
        const bool unknown =
            std::any_of(list.begin(), list.end(), [](const Entry* e) { return e->state == Entry::State::Unknown; });
        bool passes = false;
        if (const auto pass = passes_.find(key); pass != passes_.end()) {
            if (!unknown && pass->second > loopNow()) passes = true;
            else passes_.erase(pass);
        }
        if (unknown) {
            // Said as such; the look may settle it, as the look after the loss would.
            Service::showErrorWithMsg(kUnknownNotice);
            for (const auto& id : ids)
                if (Entry* e = entry(id)) look(*e);
            return false;
        }
        if (!passes) {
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
    }
    // The same terms again, after one in doubt or found done: the person's word first.
    if (const Entry* earlier = earlierOfTerms(key, terms)) {
        const kit::Json asked = terms ? *terms : earlier->terms;
        if (!confirmed(key, asked)) {
            ask(*earlier, key, asked, again);
            return false;
        }
    }
    return true;
}

void PendingRequests::ask(const Entry& earlier, const std::string& key, const kit::Json& terms,
                          const std::function<void()>& again) {
    const Road* road = roadNamed(earlier.road);
    const std::string next = road && road->describe ? road->describe(terms) : earlier.name();
    const std::string known = earlier.state == Entry::State::Done ? "已提交" : "暂未查到，可能仍在处理";
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = kAskTitle,
                         .ensureText = "上一笔" + earlier.name() + known + "，确定再" + next + "？",
                         .leftTitle = "取消",
                         .rightTitle = "确定"});
    // Asked of what was known then: once that has changed (found done meanwhile),
    // 确定 is no word for the same terms, and the press asks again of what is known now.
    alert->setRightHandler([key, terms, again, id = earlier.id, state = earlier.state] {
        auto& memory = PendingRequests::shared();
        const Entry* still = memory.entry(id);
        if (still && still->state == state) memory.confirmed_[key] = {terms, loopNow() + kLookStands};
        if (again) again();
    });
    alert->setEnterCancels(true);
    alert->setBodyWraps(true);
    alert->show();
    question_ = alert;
    questionFor_ = earlier.id;
}

void PendingRequests::goOn(const std::string& key, const std::function<void()>& again) {
    // None turned up: the press goes on, and what follows it soon needs no look of its own.
    passes_[key] = loopNow() + kLookStands;
    if (again) again();
}

std::string PendingRequests::nameOf(const std::string& id) const {
    const Entry* e = entry(id);
    return e ? e->name() : std::string();
}

unsigned PendingRequests::found(const std::string& key) const {
    const auto it = found_.find(key);
    return it == found_.end() ? 0 : it->second;
}

void PendingRequests::activate() {
    const std::string account = Session::currentAccount();
    if (account == activated_) return;
    Batch batch(*this);
    activated_ = account;
    if (account.empty()) return;
    std::vector<std::string> ids;
    for (const auto& [id, e] : entries_)
        if (e->account == account && e->state != Entry::State::Out) ids.push_back(id);
    // One read of each list looks for them all.
    for (const auto& id : ids) {
        if (Entry* e = entry(id)) schedule(*e);
        if (Entry* e = entry(id)) look(*e);
    }
    prune();
}

std::vector<std::pair<std::string, std::string>> PendingRequests::outstanding(const std::string& key) const {
    const std::string account = Session::currentAccount();
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [id, e] : entries_)
        if (e->account == account && (key.empty() || e->key == key)) list.emplace_back(id, stateName(e->state));
    return list;
}
