#pragma once
#include <functional>
#include <string>

#include "kit/net/HttpClient.h"

// Who is signed in, as far as the frame needs to know: the token that service
// calls and service pages carry. The composition root says where the token
// lives; until it does, nobody is signed in.
class Session {
public:
    // The signed-in user's token, "" for nobody; asked afresh at every use.
    using TokenProvider = std::function<std::string()>;
    static void setTokenProvider(TokenProvider provider);
    static std::string currentToken();

    // Who is signed in, by what the account is known as (its mobile number),
    // "" for nobody: what is kept of an account on this machine is kept under it.
    using AccountProvider = std::function<std::string()>;
    static void setAccountProvider(AccountProvider provider);
    static std::string currentAccount();

    // Adds the token header when someone is signed in and `url` has the base
    // URL's scheme, host and port. The HTTP layer drops it again when a
    // redirect leaves that origin.
    static void addTokenHeader(kit::HttpHeaders& headers, const std::string& url);

    static constexpr const char* kTokenHeader = "api_token";
};
