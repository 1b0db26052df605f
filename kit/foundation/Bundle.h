#pragma once
#include <string>

#include "kit/foundation/Json.h"

namespace kit {

// The application's bundle: its version and its shipped resources.
class Bundle {
public:
    static std::string version();                          // "CFBundleVersion", from the build
    static Json infoValue(const std::string& key);         // CFBundleVersion / CFBundleShortVersionString / CFBundleName; else null
    static std::string resourceDir();                      // set, else $MARVOLT_RESOURCE_DIR, else the build's
    static void setResourceDir(const std::string& dir);    // "" returns to the default
    // resourceDir()/name.ext, else the first match one folder down; "" when missing.
    static std::string pathForResource(const std::string& name, const std::string& ext);
    static Json loadJson(const std::string& name);         // name.json parsed; null when missing or broken
};

}  // namespace kit
