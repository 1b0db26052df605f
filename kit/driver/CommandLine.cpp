/*
 * Turns the program's arguments into a CommandLine of options, checking each value as it is read
 * and stopping at the first error, which comes back as text in the result. Options that take
 * values are handled by a table of setters, and bare flags by a table of booleans. After the loop
 * the combined rules run: help and version return at once, script and tour exclude each other and
 * imply headless, and a base URL from the environment is used only when none was given on the
 * command line and it passes the same check.
 */
#include "kit/driver/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace kit {

const std::vector<Size>& CommandLine::supportedDevices() {
    // The only window sizes --device accepts, in points; parseDevice copies out one of these
    // entries.
    static const std::vector<Size> devices{{320, 480}, {320, 568}, {375, 667}, {414, 736}};
    return devices;
}

std::string CommandLine::usage() {
    return "usage: marvolt [options]\n"
           "  (no options)            open the window on the built-in demo service\n"
           "  --base-url URL          talk to another service (https://, or http:// on loopback)\n"
           "  --home DIR              data folder (default $XDG_DATA_HOME/marvolt)\n"
           "  --device WxH            320x480, 320x568, 375x667 (default) or 414x736\n"
           "  --scale N               pixels per point of the window and snapshots (default: the\n"
           "                          window fits the screen, snapshots 2); a window that would not\n"
           "                          fit the screen opens at the largest scale that does\n"
           "  --sms-code DIGITS       the demo service's SMS code\n"
           "  --headless              no window; needs --script or --tour\n"
           "  --script FILE|-         run a driver script (implies --headless); exit 0, 1 on a failure,\n"
           "                          2 on a script error\n"
           "  --tour DIR              walk the screens, write DIR/NN-name.png (implies --headless);\n"
           "                          without --home, in a fresh data folder of its own, removed after\n"
           "  --version               print the version\n"
           "  --help                  print this text\n";
}

namespace {

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Fails on trailing text, such as 2x, and on NaN, the one value not equal to itself.
    return end && *end == '\0' && out == out;
}

bool parseDevice(const std::string& s, Size& out) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(s.data(), s.data() + x, w);
    auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    // Both halves must be whole numbers that fill their part: 375x667 passes, while 375x667px and
    // x667 fail. The size must then match a supported device.
    if (r1.ec != std::errc() || r1.ptr != s.data() + x) return false;
    if (r2.ec != std::errc() || r2.ptr != s.data() + s.size()) return false;
    for (const auto& d : CommandLine::supportedDevices())
        if (d.width == w && d.height == h) {
            out = d;
            return true;
        }
    return false;
}

std::string lower(std::string s) {
    // Casts through unsigned char so that bytes above 127 are valid arguments to tolower.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// 127.x.y.z written as a dotted quad.
bool isLoopbackV4(const std::string& host) {
    int parts = 0;
    std::size_t i = 0;
    // Running until i passes the end catches a trailing dot: in 127.0.0.1. the part after the last
    // dot is empty and fails.
    while (i <= host.size()) {
        std::size_t dot = host.find('.', i);
        if (dot == std::string::npos) dot = host.size();
        std::string part = host.substr(i, dot - i);
        if (part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        // Each part has 1 to 3 digits, so stoi cannot overflow; the first part must be exactly the
        // text 127.
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        i = dot + 1;
    }
    // A short form such as 127.1 has two parts and is rejected.
    return parts == 4;
}

}  // namespace

std::string checkBaseUrl(const std::string& url) {
    // The scheme and host are checked in lower case, but error messages quote the URL as given.
    const std::string u = lower(url);
    std::string rest;
    bool plain = false;
    if (u.rfind("https://", 0) == 0) {
        rest = u.substr(8);
    } else if (u.rfind("http://", 0) == 0) {
        rest = u.substr(7);
        plain = true;
    } else {
        return "the base URL must start with https:// (or http:// on loopback): " + url;
    }
    // Host: up to the first '/', '?' or '#', without user info and port.
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return "the base URL has a broken host: " + url;
        // A bracketed IPv6 host keeps its brackets, which is why loopback is compared against
        // [::1].
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return "the base URL has no host: " + url;
    if (plain) {
        const bool loopback = host == "localhost" || host == "[::1]" || isLoopbackV4(host);
        if (!loopback) return "http:// is accepted only for loopback addresses; use https:// for " + host;
    }
    // An empty string means the URL is accepted.
    return {};
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args, const std::string& environmentBaseUrl) {
    CommandLine cl;
    bool baseUrlGiven = false;
    using Setter = std::function<std::string(const std::string&)>;  // returns an error or ""
    // Each setter stores its value in cl before checking it and returns an error text or an empty
    // string; a repeated option overwrites the earlier value.
    const std::map<std::string, Setter> valued{
        {"--base-url",
         [&](const std::string& v) {
             baseUrlGiven = true;
             cl.baseUrl = v;
             return checkBaseUrl(v);
         }},
        {"--home",
         [&](const std::string& v) {
             cl.home = v;
             return v.empty() ? std::string("--home needs a folder") : std::string();
         }},
        {"--device",
         [&](const std::string& v) {
             return parseDevice(v, cl.device)
                        ? std::string()
                        : "--device " + v + ": choose 320x480, 320x568, 375x667 or 414x736";
         }},
        {"--scale",
         [&](const std::string& v) {
             double s = 0;
             if (!parseDouble(v, s) || s < 0.5 || s > 4)
                 return "--scale " + v + ": give a number from 0.5 to 4";
             cl.scale = s;
             cl.scaleGiven = true;
             return std::string();
         }},
        {"--sms-code",
         [&](const std::string& v) {
             bool digits = !v.empty() && v.size() <= 10;
             for (char c : v) digits = digits && c >= '0' && c <= '9';
             cl.smsCode = v;
             return digits ? std::string() : "--sms-code " + v + ": give 1 to 10 digits";
         }},
        {"--script",
         [&](const std::string& v) {
             cl.script = v;
             return v.empty() ? std::string("--script needs a file or -") : std::string();
         }},
        {"--tour",
         [&](const std::string& v) {
             cl.tour = v;
             return v.empty() ? std::string("--tour needs a folder") : std::string();
         }},
    };
    const std::map<std::string, bool*> switches{
        {"--headless", &cl.headless}, {"--version", &cl.version}, {"--help", &cl.help}, {"-h", &cl.help}};

    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only options starting with -- may carry =value; -h=1 is looked up whole and reported as
        // unknown.
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        if (auto s = switches.find(arg); s != switches.end()) {
            if (inlineValue) {
                // A value such as --help=yes is refused rather than ignored.
                result.error = arg + " takes no value";
                return result;
            }
            *s->second = true;
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            // The message quotes the argument as typed, including any =value part.
            result.error = "unknown option: " + args[i] + " (see --help)";
            return result;
        }
        if (!inlineValue) {
            // "-" is a value (standard input); any other leading "--" is the next flag.
            if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0)) {
                result.error = arg + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (std::string err = v->second(value); !err.empty()) {
            result.error = err;
            return result;
        }
    }
    // Help and version return before the conflict, headless and base-URL checks, so --help
    // --script a --tour b still succeeds.
    if (cl.help || cl.version) {
        result.options = cl;
        return result;
    }
    if (!cl.script.empty() && !cl.tour.empty()) {
        result.error = "--script and --tour cannot run together";
        return result;
    }
    // After this line, headless without a script or tour can only come from an explicit
    // --headless.
    if (!cl.script.empty() || !cl.tour.empty()) cl.headless = true;
    if (cl.headless && cl.script.empty() && cl.tour.empty()) {
        result.error = "--headless needs --script FILE or --tour DIR";
        return result;
    }
    // The environment URL is ignored whenever --base-url appeared on the command line.
    if (!baseUrlGiven && !environmentBaseUrl.empty()) {
        if (std::string err = checkBaseUrl(environmentBaseUrl); !err.empty()) {
            result.error = "MARVOLT_BASE_URL: " + err;
            return result;
        }
        cl.baseUrl = environmentBaseUrl;
    }
    result.options = cl;
    return result;
}

}  // namespace kit
