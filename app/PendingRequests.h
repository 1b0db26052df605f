#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

namespace kit {
class UserDefaults;
}

// The signed-in account's memory of the requests that move money or make
// something whose outcome is not known: sent, and no reply heard (it was lost
// after the request left, or the program ended first). It is kept in the data
// folder, written before the request leaves and ended only once the truth is
// known, so leaving the screen, another screen of the same kind of request, a
// quit and a relaunch all see it; another account signed in on this machine
// never does.
//
// The truth is what the service's lists show. Every fresh reply passes saw(),
// so a request is looked for wherever its list is read anyway, besides the
// looks made here: at once after the loss, kConfirmAfter later, at each press
// on the same kind of request, at the launch or sign-in, and every
// kLookEvery while it is in doubt.
// - Found: it is forgotten and told once. The screen that sent it, still in
//   front and waiting for its answer, takes it as the success it was; anywhere
//   else it is told in words that name it ("上一笔提现100.55元已提交") and the
//   screens of its kind show their figures afresh.
// - Not found counts only from kConfirmAfter after the loss (the service may
//   still be at it); then it is "not done" and the control is free again, but
//   it stays in doubt, looked for, for kDoubtFor after the loss: a service that
//   finishes it later is still heard of. A new request of the same terms puts
//   it out of mind (its record could no longer be told from the new one's).
class PendingRequests {
public:
    static constexpr const char* kFileName = "pending-requests.json";
    static constexpr const char* kUnknownNotice = "请求结果未知，请稍后查看记录";
    static constexpr const char* kNotDoneNotice = "请求未成功，可以重新提交";
    // A request that could not be remembered does not leave.
    static constexpr const char* kNotKeptNotice = "请求未提交，请重试";
    // Seconds after a lost reply from which a look that does not find the
    // request says it was not done.
    static constexpr double kConfirmAfter = 10;
    // How long after the loss a request found not done is still looked for,
    // and how often meanwhile.
    static constexpr double kDoubtFor = 600;
    static constexpr double kLookEvery = 60;
    // How long a look a press made stands for the presses that follow (a
    // confirmation after the button, the trade password).
    static constexpr double kLookStands = 60;

    enum class Verdict { Done, NotDone };
    struct Judgement {
        Verdict verdict;
        kit::Json truth;  // for Done, what shows it went through
    };

    // A request about to leave: what it is (`terms`, compared with the lists;
    // never a secret) and what its list held just before it (`before`), when
    // its road tells its own record from older ones by that.
    struct Request {
        std::string road;
        kit::Json terms = kit::Json::object();
        kit::Json before = nullptr;
    };

    // A kind of request whose truth the service shows, as its subsystem reads it.
    struct Road {
        std::string name;
        // Reads what shows the truth, fresh and silently; its replies pass saw().
        std::function<void(const kit::Json& terms)> read;
        // What one fresh reply (of the service path, with what was asked) says of
        // a request of these terms: nothing unless it is a list that shows it.
        std::function<std::optional<Judgement>(const kit::Json& terms, const kit::Json& before,
                                               const std::string& path, const kit::Json& asked,
                                               const kit::Json& reply)>
            judge;
        // The words that name it ("提现100.55元").
        std::function<std::string(const kit::Json& terms)> describe;
        // What shows its figures afresh once it is found done (the account's
        // page, my financing), wherever the person is.
        std::function<void()> found = {};
    };
    static void addRoad(Road road);
    // The road of that name, or null.
    static const Road* road(const std::string& name);

    // The process's memory, of the data folder's file when the settings are
    // kept in a file, else in memory.
    static PendingRequests& shared();
    // Forgets what is held in memory; the file stays, as for a new process.
    static void reset();

    // Remembers a request of `key` (the guard's subject and request) about to
    // leave, on disk before this returns: its id, or "" when it could not be
    // written (it must not leave).
    std::string remember(const std::string& key, const Request& request);
    // Its reply came, or it reached nobody: nothing to remember.
    void answered(const std::string& id);
    // Its reply was lost after it left: unknown, and looked for.
    void lost(const std::string& id);
    // The request went unanswered and unreported (the road dropped it): unknown.
    void dropped(const std::string& id);

    // An outcome of `key` is unknown or being looked for: its control stays inert.
    bool busy(const std::string& key) const;
    // What a press on `key` asks first. True when nothing of it is in doubt.
    // Otherwise the press sends nothing now: an unknown outcome is said and
    // looked for; requests in doubt are looked for, and when none turned up,
    // `again` (the press) runs and may send. One found is told.
    bool mayPress(const std::string& key, const std::function<void()>& again);
    // How many requests of `key` were found done after their reply was lost:
    // a press that saw this change while it read must not send.
    unsigned found(const std::string& key) const;

    // A fresh reply of the service: what it shows of the requests in doubt.
    void saw(const std::string& path, const kit::Json& asked, const kit::Json& reply);
    // The program started or an account signed in: the requests it left in
    // doubt are looked for.
    void activate();

    // The signed-in account's requests of `key` (for tests and the driver): id and state.
    std::vector<std::pair<std::string, std::string>> outstanding(const std::string& key) const;

    ~PendingRequests();
    PendingRequests(const PendingRequests&) = delete;
    PendingRequests& operator=(const PendingRequests&) = delete;

    struct Entry;
    // One look for a request: the reads it started, not yet answered.
    struct Look {
        std::string entry;
        int out = 0;
        bool answered = false;
    };

    // A look's request came back without a verdict (called by the road).
    void lookEnded(const std::shared_ptr<Look>& look);

private:
    PendingRequests();
    struct Press;

    Entry* entry(const std::string& id) const;
    std::vector<Entry*> entriesOf(const std::string& key) const;
    bool write();
    void forget(const std::string& id);
    void readFile();
    void setAside(kit::Json item);
    void schedule(Entry& e);
    void look(Entry& e);
    void settle(const std::string& id, const Judgement& judgement);
    void foundDone(Entry& e, const kit::Json& truth);
    void foundNotDone(Entry& e, const kit::Json& truth);
    // Tells a press waiting on the look of `id` what it found; false when none waited.
    bool lookConcluded(const std::string& id, std::optional<Verdict> verdict);
    bool mayBeNotDone(Entry& e) const;
    // The request `id`, out until now, is unknown, lost `inMillis` from now; null when it was not out.
    Entry* unknownFrom(const std::string& id, long long inMillis);
    // A press whose look found nothing runs on.
    void goOn(const std::string& key, const std::function<void()>& again);

    std::unique_ptr<kit::UserDefaults> file_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
    std::map<std::string, unsigned> found_;
    std::map<std::string, std::shared_ptr<Press>> presses_;
    // Keys whose presses go through until then (loop time): their requests in
    // doubt were just looked for and not found.
    std::map<std::string, double> passes_;
    std::string activated_;         // the account whose requests were last looked for
    unsigned serial_ = 0;
};
