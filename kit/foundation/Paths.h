#pragma once
#include <string>

namespace kit {

// The user's data folder and the folders inside it, created on demand with mode 0700.
class Paths {
public:
    static void setHome(const std::string& dir);  // explicit (--home); "" returns to the default
    static std::string dataDir();       // --home, else $XDG_DATA_HOME/marvolt, else ~/.local/share/marvolt
    static std::string documentsDir();  // dataDir()/Documents
    static std::string cachesDir();     // dataDir()/Caches
};

// Creates dir and its missing parents with mode 0700; true when it exists afterwards.
bool ensureDirectory(const std::string& dir);

}  // namespace kit
