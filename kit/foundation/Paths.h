#pragma once
#include <string>

namespace kit {

// The user's data folder and the folders inside it, created on demand with mode 0700.
class Paths {
public:
    static void setHome(const std::string& dir);  // explicit (--home); "" returns to the default
    static std::string dataDir();       // --home, else $XDG_DATA_HOME/marvolt, else ~/.local/share/marvolt
    static std::string documentsDir();  // dataDir()/Documents
    // dataDir()/Caches, not made here: whoever puts something in it makes it
    // (ensureDirectory), so a folder with nothing cached holds no empty one.
    static std::string cachesDir();
};

// Creates dir and its missing parents with mode 0700; true when it exists afterwards.
bool ensureDirectory(const std::string& dir);

}  // namespace kit
