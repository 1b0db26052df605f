#pragma once
#include <functional>

namespace kit {

// The quit signals (QuitSignals.h) from the first moment a program installs
// the watch: a signal's handler only notes it and wakes the watch's thread,
// which wakes the main thread; the main thread takes the quit up when it next
// looks (asked()) and does the end itself. A main thread that does not come
// to it is ended by the watch:
// - held in a call that waits on the display (Held) past heldGraceSeconds,
//   as on a display that does not answer: the watch does the end itself with
//   `takeOver`, on its own thread, and the main thread never comes back out
//   of that call;
// - anywhere else past graceSeconds (a frame that does not end):
//   `beforeForced` lets what must not be cut short finish, and the signal's
//   own action ends the process.
// A quit signal the process was started with ignored (HUP under nohup, INT
// in a shell's background job) stays ignored. In a child forked from the
// process (no watch runs there), a quit signal takes its own action.
namespace quitwatch {

struct Settings {
    double heldGraceSeconds = 0.2;
    // What must be finished, touching nothing the main thread uses outside a
    // Held call; returns the process's status. Empty: a held main thread is
    // ended as a stuck one is.
    std::function<int()> takeOver = {};
    double graceSeconds = 2;
    // Said to beforeForced; a literal.
    const char* stuck = "the quit signal was not taken up in time";
    std::function<void(const char* why)> beforeForced = {};
};

// The first call takes the quit signals and starts the watch; a later one
// changes the settings.
void install(Settings settings);
// Whether the watch takes `signal` (false for one ignored at the start).
bool takes(int signal);
// The first quit signal since the watch began watching, or 0.
int asked();
// Runs on the watch's thread when a quit signal comes (wakes a main thread
// that sleeps); empty: nothing to wake.
void setWake(std::function<void()> wake);
// The main thread does the end itself from here on: the watch ends nothing
// any more. False when the watch has already taken the end over; the caller
// must then go no further (awaitTheEnd).
bool takeUp();
// The quit taken up is done with (a window closed on it, and its owner goes
// on): the watch forgets it and waits for the next. Main thread, outside Held.
void over();
// Ends the process by `sig` as its own action would, at once.
[[noreturn]] void endBy(int sig);
// Waits for the end the watch is doing; never returns.
[[noreturn]] void awaitTheEnd();

// The main thread waits on the display in here (nests). Should the watch take
// the end over meanwhile, the thread stays in here until the process ends.
class Held {
public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

}  // namespace quitwatch
}  // namespace kit
