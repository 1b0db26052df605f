/*
 * Keeps a token provider and an account provider, each set by the composition root and called
 * again on every read. currentAccount asks its provider only while currentToken is non-empty, and
 * addTokenHeader adds the token only for URLs on the base URL's origin.
 */
#include "app/Session.h"

#include "app/ZTHTTPClient.h"
#include "kit/foundation/Values.h"

namespace {

// The function-local static is built on first use, so a setter called from any other file's static
// initializer still finds it.
Session::TokenProvider& provider() {
    static Session::TokenProvider p;
    return p;
}

Session::AccountProvider& accountProvider() {
    static Session::AccountProvider p;
    return p;
}

}  // namespace

void Session::setAccountProvider(AccountProvider p) { accountProvider() = std::move(p); }

std::string Session::currentAccount() {
    if (currentToken().empty()) return {};
    const auto& p = accountProvider();
    // An unset account provider counts as an empty account, so a token "abc" with no account
    // provider gives "-".
    std::string account = p ? p() : std::string();
    // Signed in under no number: still someone, the one this machine knows.
    return account.empty() ? std::string("-") : account;
}

void Session::setTokenProvider(TokenProvider p) { provider() = std::move(p); }

std::string Session::currentToken() {
    const auto& p = provider();
    if (!p) return {};
    std::string token = p();
    // A token that kit::isEmptyValue reports as empty reads as nobody signed in.
    return kit::isEmptyValue(token) ? std::string() : token;
}

void Session::addTokenHeader(kit::HttpHeaders& headers, const std::string& url) {
    // The origin check runs first, so the token provider is never asked for a foreign URL.
    if (!ZTHTTPClient::isServiceOrigin(url)) return;
    const std::string token = currentToken();
    if (!token.empty()) headers.emplace_back(kTokenHeader, token);
}
