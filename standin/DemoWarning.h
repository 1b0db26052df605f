#pragma once
#include <string>

#include "standin/DemoService.h"

namespace standin {

// A new account in the window whose phone number ends in 0001 stands at its
// warning line, one ending in 0002 past its close-out line; the home header
// then shows "预警" or "风险". Any other account is left as it is.
void placeDemoStanding(DemoService::Account& account, const std::string& cell);

}  // namespace standin
