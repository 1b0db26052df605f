/*
 * Sets up AppTest with the demo service on. SetUp registers one user there, sets the account's
 * available balance and signs the app in with the same token, so each wallet test starts signed in
 * against replies from the demo service. The helpers work on that shared world: they rewrite the
 * balance, name the bound bank and read the server's request log.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/driver/Driver.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoChecks.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"
#include "support/AppWorld.h"

// A signed-in user of the demo service with a bound card, the trade password
// kTradePassword and money in the wallet.
class WalletFixture : public apptest::AppTest {
protected:
    static constexpr const char* kToken = "tok-wal2";
    static constexpr const char* kCell = "13700001111";
    static constexpr const char* kTradePassword = "246810";
    static constexpr const char* kInviteCode = "K7M2Q9";

    WalletFixture() : AppTest({.demoService = true}) {}

    void SetUp() override {
        // Requests go out only while this is true; a test sets it false to act offline.
        defaults().set("networkStatus", true);
        standin::DemoUsers::User u;
        u.cell = kCell;
        u.token = kToken;
        u.nick = "小明";
        u.name = "王小明";
        u.inviteCode = kInviteCode;
        // The user record keeps only a hash, so tests type kTradePassword itself.
        u.tradePassword = standin::SecretHash::of(kTradePassword);
        // bankName() reads the same first demo bank, so the two always agree.
        u.bankCode = standin::demoBanks().front().channelCode;
        u.cardTail = "6789";
        world->demo->users().addUser(u);
        setAvailable("8000.00");
        world->signIn(kToken, kCell);
    }

    void setAvailable(const char* amount) {
        // Reads the account, changes only availableMoney and writes it back through addAccount;
        // the user must already be added.
        auto a = world->demo->account(kToken);
        a.availableMoney = amount;
        world->demo->addAccount(a);
    }

    std::string bankName() const { return standin::demoBanks().front().channelName; }
    kit::Driver& driver() { return world->driver(); }

    // The pages asked of a GET list, in order.
    std::vector<std::string> pagesAsked(const char* path) const {
        std::vector<std::string> out;
        // One entry per logged GET to path, in log order.
        for (const auto& r : world->server.requestsTo("GET", path)) out.push_back(r.queryValue("page"));
        return out;
    }
};
