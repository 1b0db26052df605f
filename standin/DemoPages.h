#pragma once
#include <string>
#include <utility>
#include <vector>

#include "standin/StubServer.h"

namespace standin {

// The web pages the application opens (agreements, rules, help), short
// pages of the stand-in's own words. "mobile/recharge_by_bank.html" carries
// a call-in link whose script answers ground.getArgs with a "copy" call.
void registerDemoPages(StubServer& server);

// The agreement of one loan with its terms, each a name and its value with
// its unit; the financing desk serves it before signing, from the loan's detail
// ("loans/<id>/protocol_id") and for its renewal.
StubReply demoLoanAgreement(const std::vector<std::pair<std::string, std::string>>& terms);

// The title of a page the demo serves ("" when none), for tests and tools.
std::string demoPageTitle(const std::string& path);

// What a bridge-enabled page copies.
inline constexpr const char* kDemoBankAccount = "6222 0210 0112 3456 789";

}  // namespace standin
