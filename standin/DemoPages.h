#pragma once
#include <string>

#include "standin/StubServer.h"

namespace standin {

// The web pages the application opens (agreements, rules, help), short
// pages of the stand-in's own words. "mobile/recharge_by_bank.html" carries
// a call-in link whose script answers ground.getArgs with a "copy" call.
void registerDemoPages(StubServer& server);

// The agreement of one loan, the page of "loans/<id>/protocol_id" (the
// financing desk answers that path for the loans it holds).
StubReply demoLoanAgreement(const std::string& loanId);

// The title of a page the demo serves ("" when none), for tests and tools.
std::string demoPageTitle(const std::string& path);

// What a bridge-enabled page copies.
inline constexpr const char* kDemoBankAccount = "6222 0210 0112 3456 789";

}  // namespace standin
