#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {

// The `marvolt` executable's flags, checked before anything starts.
struct CommandLine {
    std::string baseUrl;     // empty: start the demo service on loopback
    std::string home;        // empty: the default data folder
    Size device{375, 667};
    double scale = 2;        // snapshots; the window's too when scaleGiven
    bool scaleGiven = false; // else the window takes the largest scale that fits the screen
    std::string smsCode;     // empty: the demo service draws one
    bool headless = false;
    std::string script;      // FILE or "-" (standard input)
    std::string tour;        // DIR
    bool version = false;
    bool help = false;

    // The devices the application is laid out for.
    static const std::vector<Size>& supportedDevices();
    static std::string usage();
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // set when the flags are good
    std::string error;                   // otherwise, one line saying what is wrong
};

// Accepts "--flag value" and "--flag=value". `environmentBaseUrl` is the
// MARVOLT_BASE_URL fallback (an explicit flag wins).
CommandLineResult parseCommandLine(const std::vector<std::string>& args,
                                   const std::string& environmentBaseUrl = {});

// An http:// base URL only for loopback hosts; https:// anywhere. Empty when good.
std::string checkBaseUrl(const std::string& url);

}  // namespace kit
