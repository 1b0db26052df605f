#pragma once
#include <chrono>

namespace kit {

// Seconds on a monotonic time line. Every deadline in the process reads one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }
};

class SystemClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Time moves only when a test (or a script) says so.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}
    double now() const override { return now_; }
    bool isManual() const override { return true; }
    void set(double t) { now_ = t; }

private:
    double now_;
};

// Milliseconds since 1970 by the system's calendar clock: for comparing with
// the time stamps a service writes, never for timing (a Clock does that).
inline long long wallClockMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace kit
