/*
 * Answers questions about the application's bundle: its version string, a few info keys fixed at
 * build time, and where shipped resource files lie. The resource folder comes from a process-wide
 * override, then an environment variable, then a build-time default. pathForResource searches that
 * folder and one level below it, and loadJson reads and parses what it finds.
 */
#include "kit/foundation/Bundle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef MARVOLT_BUNDLE_VERSION
#define MARVOLT_BUNDLE_VERSION "0.0.0"
#endif
#ifndef MARVOLT_RESOURCE_DIR
#define MARVOLT_RESOURCE_DIR "resources"
#endif

namespace kit {

namespace {

// A function-local static, so the override exists before its first use; an empty string means no
// override.
std::string& resourceOverride() {
    static std::string dir;
    return dir;
}

// True only for regular files; folders and missing paths give false.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string Bundle::version() { return MARVOLT_BUNDLE_VERSION; }

Json Bundle::infoValue(const std::string& key) {
    if (key == "CFBundleVersion" || key == "CFBundleShortVersionString") return version();
    if (key == "CFBundleName" || key == "CFBundleDisplayName") return "Marvolt";
    return nullptr;
}

std::string Bundle::resourceDir() {
    if (!resourceOverride().empty()) return resourceOverride();
    // An environment variable that is set but empty is treated as unset.
    if (const char* env = std::getenv("MARVOLT_RESOURCE_DIR"); env && *env) return env;
    return MARVOLT_RESOURCE_DIR;
}

void Bundle::setResourceDir(const std::string& dir) { resourceOverride() = dir; }

std::string Bundle::pathForResource(const std::string& name, const std::string& ext) {
    // Names containing .. are refused, so a lookup cannot climb out of the resource folder.
    if (name.empty() || name.find("..") != std::string::npos) return {};
    const std::string file = ext.empty() ? name : name + "." + ext;
    const std::string root = resourceDir();
    if (isFile(root + "/" + file)) return root + "/" + file;
    std::vector<std::string> subdirs;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") subdirs.push_back(n);
        }
        ::closedir(dir);
    }
    // readdir returns entries in no set order; sorting makes the first match, and so the chosen
    // file, the same on every run.
    std::sort(subdirs.begin(), subdirs.end());
    for (const auto& sub : subdirs) {
        const std::string path = root + "/" + sub + "/" + file;
        if (isFile(path)) return path;
    }
    return {};
}

Json Bundle::loadJson(const std::string& name) {
    const std::string path = pathForResource(name, "json");
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Json v = Json::parse(ss.str(), nullptr, false);
    // A parse failure yields null, the same as a missing file, so callers cannot tell the two
    // apart.
    return v.is_discarded() ? Json() : v;
}

}  // namespace kit
