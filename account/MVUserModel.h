#pragma once
#include <cstddef>

#include "kit/foundation/Model.h"

// The signed-in user. Its dictionary lives under the user-defaults key "user";
// every reader takes it from there when it needs it.
class MVUserModel : public kit::Model<MVUserModel> {
public:
    KIT_MODEL_FIELDS(MVUserModel, api_token, has_register, cell, name, nick, inviteCode)

    static constexpr const char* kDefaultsKey = "user";

    // True when a dictionary is stored under "user".
    static bool hasSavedUser();
    // The stored user; all fields empty when none is stored.
    static MVUserModel savedUser();
    // Replaces the stored record and synchronises the store.
    static void saveUser(const MVUserModel& user);
    // A token a reply may give: a non-empty text of at most kMaxTokenBytes bytes
    // without control characters. Anything else would break every later request.
    static bool isAcceptableToken(const kit::Json& token);

    static constexpr std::size_t kMaxTokenBytes = 512;
};
