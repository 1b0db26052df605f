#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "kit/foundation/UserDefaults.h"
#include "support/KillLoop.h"

namespace {

namespace fs = std::filesystem;
using kit::Json;

// A value whose every part says which write it came from, so a torn or mixed
// file cannot pass for a whole one.
Json generation(long n) {
    return {{"n", n}, {"blob", std::string(64 * 1024, static_cast<char>('a' + n % 26))}, {"end", n}};
}

bool isWhole(const Json& v) {
    if (!v.is_object() || !v.contains("n") || !v.contains("blob") || !v.contains("end")) return false;
    const long n = v["n"].get<long>();
    return v["end"] == n && v["blob"] == generation(n)["blob"];
}

TEST(KilledWrite, TheStoreHoldsTheOldOrTheNewValueNeverATornOne) {
    const fs::path folder = fs::temp_directory_path() / ("killed-defaults-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        kit::UserDefaults first(folder.string());
        first.set("value", generation(0));
        ASSERT_TRUE(first.synchronize());
    }
    long last = 0;
    apptest::killWritersAtRandom(
        1000, std::chrono::microseconds(4000),
        [&](int round) {
            kit::UserDefaults store(folder.string());
            for (long n = 1;; ++n) {
                store.set("value", generation(round * 1000L + n));
                store.synchronize();
            }
        },
        [&](int round) {
            kit::UserDefaults store(folder.string());
            ASSERT_TRUE(store.movedAsidePath().empty()) << "round " << round;
            const Json v = store.get("value");
            ASSERT_TRUE(isWhole(v)) << "round " << round;
            const long n = v["n"].get<long>();
            // Either what was there before this round, or something this round wrote.
            ASSERT_TRUE(n == last || n / 1000 == round) << "round " << round << " n " << n;
            last = n;
        });
    // Temporary files of killed writers are cleaned away, not piled up.
    { kit::UserDefaults cleaning(folder.string()); }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
    fs::remove_all(folder);
}

}  // namespace
