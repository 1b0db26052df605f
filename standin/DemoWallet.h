#pragma once
#include <string>

#include "standin/StubServer.h"

namespace standin {

class DemoService;

// Withdrawals, the wallet records and the partner programme of the demo
// service. A withdrawal needs the trade password, is at most the money that
// may be withdrawn (the available money beyond the loans and their margin,
// DemoService::Figures::withdrawable) and is reviewed as the records are
// looked at: pending, approved, then paid. Its cents choose a failure so that
// every review status can be seen: .03 refused in review, .04 collection
// failed, .05 payment failed, .06 transfer failed; the money of a failed
// withdrawal goes back to the wallet. Withdrawals are kept with the user
// (standin/DemoUsers.h).
//
// The fee is that of the fee help: 0.3 % of the part of the amount above the
// fee-free quota, cut to the cent; the quota is twice the margin of the loans
// held, less what earlier withdrawals (not failed) used of it. The fee comes
// from the balance beside the amount; what the balance cannot cover comes off
// the amount.
//
// Every user is a partner: commissions on the business of the people the
// user invited, made up from the user's invite code, several pages of them.
void registerDemoWallet(DemoService& service);

// A withdrawal already made (tests and the tour): its amount, review status
// and age in days.
void addDemoWithdrawal(DemoService& service, const std::string& token, const std::string& amount,
                       int confirmStatus, int daysAgo);

// A partner with a bound card, money, settled recharges and a withdrawal in
// every review status, signed in by the token returned (the tour walks it).
std::string seedDemoPartner(DemoService& service, const std::string& cell, const std::string& tradePassword,
                            const std::string& inviteCode);

inline constexpr int kDemoCommissionsPerPage = 10;
inline constexpr int kDemoCommissions = 27;
inline constexpr const char* kDemoFeeRate = "0.003";
inline constexpr const char* kDemoPerTrade = "50000";
inline constexpr const char* kDemoPerDay = "200000";

}  // namespace standin
