/*
 * Reads, writes and checks the signed-in user record kept in the standard user defaults under
 * kDefaultsKey, and judges whether a token taken from a reply can be used.
 */
#include "account/MVUserModel.h"

#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"

bool MVUserModel::hasSavedUser() { return kit::UserDefaults::standard().get(kDefaultsKey).is_object(); }

MVUserModel MVUserModel::savedUser() { return fromDict(kit::UserDefaults::standard().get(kDefaultsKey)); }

void MVUserModel::saveUser(const MVUserModel& user) {
    auto& defaults = kit::UserDefaults::standard();
    defaults.set(kDefaultsKey, user.toDict());
    defaults.synchronize();
}

bool MVUserModel::isAcceptableToken(const kit::Json& token) {
    if (!token.is_string() || kit::isEmptyValue(token)) return false;
    const auto& text = token.get_ref<const std::string&>();
    if (text.size() > kMaxTokenBytes) return false;
    // Bytes are tested as unsigned, so UTF-8 bytes above 0x7f pass; only C0 controls and DEL
    // refuse the token.
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
