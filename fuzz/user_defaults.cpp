// The stored user-defaults file as found at launch, whatever it holds: the
// store opens, holds an object, and a write reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzCheck.h"
#include "kit/foundation/UserDefaults.h"

namespace fs = std::filesystem;

namespace {

// The run's own folder, removed again when the run ends.
struct Folder {
    const fs::path path = fs::temp_directory_path() / ("fuzz-defaults-" + std::to_string(::getpid()));
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder run;
    const fs::path& folder = run.path;
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream out(folder / "defaults.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        kit::UserDefaults store(folder.string());
        FUZZ_CHECK(store.dictionary().is_object());
        store.set("fuzz", "value");
        FUZZ_CHECK(store.synchronize());
    }
    kit::UserDefaults again(folder.string());
    FUZZ_CHECK(again.textForKey("fuzz") == "value");
    FUZZ_CHECK(again.movedAsidePath().empty());
    return 0;
}
