#include "account/MVUserModel.h"

#include "kit/foundation/UserDefaults.h"

bool MVUserModel::hasSavedUser() { return kit::UserDefaults::standard().get(kDefaultsKey).is_object(); }

MVUserModel MVUserModel::savedUser() { return fromDict(kit::UserDefaults::standard().get(kDefaultsKey)); }

void MVUserModel::saveUser(const MVUserModel& user) {
    auto& defaults = kit::UserDefaults::standard();
    defaults.set(kDefaultsKey, user.toDict());
    defaults.synchronize();
}
