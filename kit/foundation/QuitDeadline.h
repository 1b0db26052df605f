#pragma once

namespace kit {

// Bounds each wait of the process's end. step() names what the end waits
// for now and how long it may take; when that runs out, `giveUp` is told
// what was not done (it says so, and lets what must not be cut short
// finish) and the process ends with status 1. The watch lasts until the
// process has ended, exit() included: it keeps nothing exit() destroys.
namespace quitdeadline {

using GiveUp = void (*)(const char* what, double seconds);

void setGiveUp(GiveUp giveUp);
// `what` lives as long as the process (a literal).
void step(const char* what, double seconds);
// Nothing is waited for any more.
void clear();

}  // namespace quitdeadline
}  // namespace kit
