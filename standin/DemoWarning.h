#pragma once
#include <string>

#include "standin/DemoService.h"

namespace standin {

// A new showcase account in the window whose phone number ends in 0001 holds
// fewer shares, so that its funds stand under the warning line of the
// showcase's loans; one ending in 0002 holds fewer still, under the close-out
// line. The home header then shows "预警" or "风险", as the figures say. Any
// other account is left as it is.
void placeDemoStanding(DemoService::Account& account, const std::string& cell);

}  // namespace standin
