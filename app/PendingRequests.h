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
class MVInfoAlertView;

// The signed-in account's memory of the requests that move money or make
// something, from the moment one is about to leave until its outcome is
// known: out (its reply awaited), unknown (the reply was lost after it left,
// or the program ended first), or found done and kept a while. It is kept in
// the data folder, written before the request leaves, so leaving the screen,
// another screen of the same kind of request, a quit and a relaunch all see
// it; another account signed in on this machine never does.
//
// The truth is what the service's lists show. Every fresh reply passes saw(),
// so a request is looked for wherever its list is read anyway, besides the
// looks made here: at once after the loss, kConfirmAfter later, at each press
// on the same kind of request, at the launch or sign-in, and every
// kLookEvery until kDoubtFor after the loss. One read of a list serves every
// request that list shows.
// - Out: a press that could be taken for it sends nothing and says so.
// - Found: told once. The screen that sent it, still in front and waiting
//   for its answer, takes it as the success it was; anywhere else it is told
//   in words that name it ("上一笔提现100.55元已提交") and the screens of its
//   kind show their figures afresh.
// - Not found is never a failure (the service may still be at it): from
//   kConfirmAfter after the loss it is said not found yet, the control is free
//   again, and it is still looked for until kDoubtFor after the loss; then
//   the last word says it was never found and where to look.
// - The same terms again, while one is in doubt or found done within that
//   time, go only on the person's word; both are then kept, and the records
//   of those terms are counted against them, never one forgotten for the other.
class PendingRequests {
public:
    static constexpr const char* kFileName = "pending-requests.json";
    static constexpr const char* kUnknownNotice = "请求结果未知，请稍后查看记录";
    // Not found yet: no verdict of failure.
    static constexpr const char* kNotFoundNotice = "暂未查到结果，请稍后查看记录";
    // A request that could not be remembered does not leave.
    static constexpr const char* kNotKeptNotice = "请求未提交：数据文件夹无法写入，请检查后重试";
    // The question before the same terms go again.
    static constexpr const char* kAskTitle = "温馨提示";
    // Seconds after a lost reply from which a look that does not find the
    // request says it was not found.
    static constexpr double kConfirmAfter = 10;
    // How long after the loss a request is looked for (and, found done, kept
    // for the question before the same terms again), and how often meanwhile.
    static constexpr double kDoubtFor = 600;
    static constexpr double kLookEvery = 60;
    // How long a look a press made, or the person's word to go again, stands
    // for the presses that follow (a confirmation after the button, the trade
    // password).
    static constexpr double kLookStands = 60;
    // What is kept of entries of a damaged file, set aside: at most so many
    // bytes each, and in all.
    static constexpr std::size_t kSetAsideItemBytes = 4096;
    static constexpr std::size_t kSetAsideBytes = 64 * 1024;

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

    using Records = std::vector<kit::Json>;

    // A kind of request whose truth the service shows, as its subsystem reads it.
    struct Road {
        std::string name;
        // Reads what shows the truth, fresh and silently; its replies pass saw().
        std::function<void(const kit::Json& terms)> read;
        // A road whose requests change the state of something (a loan renewed,
        // a card bound): what one fresh reply (of the service path, with what
        // was asked) says of a request of these terms, nothing unless it shows it.
        std::function<std::optional<Judgement>(const kit::Json& terms, const kit::Json& before,
                                               const std::string& path, const kit::Json& asked,
                                               const kit::Json& reply)>
            judge = {};
        // A road whose requests each leave a record (a withdrawal, an order, a
        // loan): the records of these terms one fresh reply lists that were not
        // listed `before`; nothing unless it is the list that shows them.
        std::function<std::optional<Records>(const kit::Json& terms, const kit::Json& before,
                                             const std::string& path, const kit::Json& asked,
                                             const kit::Json& reply)>
            find = {};
        // The words that name it ("提现100.55元").
        std::function<std::string(const kit::Json& terms)> describe = {};
        // What shows its figures afresh once it is found done (the account's
        // page, my financing), wherever the person is.
        std::function<void()> found = {};
        // Whether a request of terms `a` could be taken for one of terms `b`
        // (an order of the same stock and side); null: any could.
        std::function<bool(const kit::Json& a, const kit::Json& b)> confusable = {};
        // What tells one read of the truth from another (a loan's own page);
        // null: one read shows every request of the road.
        std::function<std::string(const kit::Json& terms)> readKey = {};
        // Whether its list still shows a request sent at that moment (today's
        // orders show none of yesterday's); null: it always does.
        std::function<bool(long long sentAtWallMillis)> shows = {};
        // Where the person looks for one whose outcome was never found ("充值提现记录").
        std::string whereToLook = {};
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
    // Its reply came (`made`: the service says it did it), or it reached nobody.
    // One made whose screen the person had left (`away`) is kept as one found
    // done: the person may not have seen it told, so the same terms again are
    // asked about, and the screens of its kind show it.
    void answered(const std::string& id, bool made, bool away = false);
    // Its reply was lost after it left: unknown, and looked for.
    void lost(const std::string& id);
    // The request went unanswered and unreported (the road dropped it): unknown.
    void dropped(const std::string& id);

    // An outcome of `key` is unknown or being looked for: its control stays inert.
    bool busy(const std::string& key) const;
    // What a press on `key` asks first (`terms`: what it would send, when the
    // press knows it). True when it may go on. Otherwise it sends nothing now:
    // - one of `key` still out that it could be taken for: said so;
    // - an unknown outcome: said and looked for;
    // - requests in doubt: looked for, and when none turned up, `again` (the
    //   press) runs; one found is told;
    // - one of the same terms (any, without terms) in doubt or found done
    //   within kDoubtFor of its loss: the person is asked, and `again` runs on
    //   their word.
    bool mayPress(const std::string& key, const std::function<void()>& again, const kit::Json* terms = nullptr);
    // Whether a request of `key` with `terms`, about to leave, must wait for
    // one still out that it could be taken for (said so when it must).
    bool waitsForOneOut(const std::string& key, const kit::Json& terms);
    // The words that name a request remembered ("提现100.55元"), "" when it is not.
    std::string nameOf(const std::string& id) const;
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
    // One read of the truth: the entries it is read for, and its requests not yet answered.
    struct Look {
        std::set<std::string> entries;
        int out = 0;
    };

    // A look's requests came back (called by the road): what heard no verdict
    // is still unknown.
    void lookEnded(const std::shared_ptr<Look>& look);

private:
    PendingRequests();
    struct Press;
    class Batch;
    struct Word {
        std::string text;
        bool success;
    };

    Entry* entry(const std::string& id) const;
    // The signed-in account's entries of `key` whose outcome is not known.
    std::vector<Entry*> unresolvedOf(const std::string& key) const;
    // Another entry of the same account and group as `e` is in doubt.
    bool hasUnresolvedSibling(const Entry& e) const;
    const Entry* outFor(const std::string& key, const kit::Json* terms) const;
    const Entry* earlierOfTerms(const std::string& key, const kit::Json* terms) const;
    bool withinDoubt(const Entry& e) const;
    bool write();
    void changed() { dirty_ = true; }
    void flush();
    void forget(const std::string& id);
    void prune();
    void readFile();
    void setAside(kit::Json item);
    void boundSetAside();
    void schedule(Entry& e);
    // Kept a while as done: the same terms again are asked about. It may
    // forget `e`: read what is needed of it first.
    void keepDone(Entry& e);
    void tick(const std::string& id);
    void expire(const std::string& id);
    void look(Entry& e);
    void judgeGroup(const std::vector<Entry*>& group, const std::string& path, const kit::Json& asked,
                    const kit::Json& reply, std::vector<std::pair<std::string, Judgement>>& verdicts);
    void settle(const std::string& id, const Judgement& judgement);
    void foundDone(const std::string& id, const kit::Json& truth);
    void foundNotDone(const std::string& id, const kit::Json& truth);
    void cannotBeShown(const std::string& id);
    // Tells a press waiting on the look of `id` what it found; false when none waited.
    bool lookConcluded(const std::string& id, std::optional<Verdict> verdict);
    bool mayBeNotDone(Entry& e) const;
    // The request `id`, out until now, is unknown, lost `inMillis` from now; null when it was not out.
    Entry* unknownFrom(const std::string& id, long long inMillis);
    // A press whose look found nothing runs on.
    void goOn(const std::string& key, const std::function<void()>& again);
    void ask(const Entry& earlier, const std::string& key, const kit::Json& terms, const std::function<void()>& again);
    bool confirmed(const std::string& key, const kit::Json& terms) const;
    // Words of the memory, told at the end of what it is doing, together.
    void tell(std::string text, bool success);

    std::unique_ptr<kit::UserDefaults> file_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
    std::map<std::string, unsigned> found_;
    std::map<std::string, std::shared_ptr<Press>> presses_;
    // Keys whose presses go through until then (loop time): their requests in
    // doubt were just looked for and not found.
    std::map<std::string, double> passes_;
    // The person's word to send the same terms again: by key, the terms and until when (loop time).
    std::map<std::string, std::pair<kit::Json, double>> confirmed_;
    // Reads under way, by road and what the road tells its reads apart by.
    std::map<std::string, std::weak_ptr<Look>> looks_;
    std::vector<Word> words_;
    // The question last asked, and of which entry.
    std::weak_ptr<MVInfoAlertView> question_;
    std::string questionFor_;
    std::string activated_;  // the account whose requests were last looked for
    unsigned serial_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};
