/*
 * Finds the data folder, trying in turn the override, an absolute XDG_DATA_HOME, and the user's
 * home. It creates folders and any missing parents with mode 0700.
 */
#include "kit/foundation/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kit {

namespace {

std::string& homeOverride() {
    static std::string dir;
    return dir;
}

std::string userHome() {
    // An empty HOME counts as unset; the password database comes next, and "." is the last resort.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

bool ensureDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    // An existing path gives true only when it is a directory; a file there gives false without
    // any mkdir.
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::size_t slash = dir.find_last_of('/');
    // Parents are made first, and recursion stops at a leading slash. The result is ignored
    // because the mkdir below reports any failure.
    if (slash != std::string::npos && slash > 0) ensureDirectory(dir.substr(0, slash));
    if (::mkdir(dir.c_str(), 0700) == 0) return true;
    // EEXIST is accepted when the path became a directory between the stat and the mkdir.
    return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Paths::setHome(const std::string& dir) { homeOverride() = dir; }

std::string Paths::dataDir() {
    std::string dir;
    if (!homeOverride().empty()) {
        dir = homeOverride();
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        dir = std::string(xdg) + "/marvolt";
    } else {
        dir = userHome() + "/.local/share/marvolt";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    ensureDirectory(dir);
    return dir;
}

std::string Paths::documentsDir() {
    const std::string dir = dataDir() + "/Documents";
    ensureDirectory(dir);
    return dir;
}

std::string Paths::cachesDir() { return dataDir() + "/Caches"; }

}  // namespace kit
