/*
 * Resolves the service settings in three layers: placeholder defaults, then string values from
 * config.json in the data folder, then environment variables. Each later layer overwrites only the
 * fields it supplies. One table of JSON key, variable name and member pointer drives both the JSON
 * pass and the environment pass. A function-local static holds the process-wide copy that
 * current() reads and setCurrent() replaces.
 */
#include "kit/services/ServiceSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/foundation/Json.h"
#include "kit/foundation/Paths.h"

namespace kit {

const std::vector<ServiceSettings::Field>& ServiceSettings::fields() {
    // The table is built once on first call, and each row writes a different member, so the order
    // of rows does not change the result.
    static const std::vector<Field> f = {
        {"pushAppKey", "MARVOLT_PUSH_APP_KEY", &ServiceSettings::pushAppKey},
        {"statisticsAppKey", "MARVOLT_STATISTICS_APP_KEY", &ServiceSettings::statisticsAppKey},
        {"statisticsChannel", "MARVOLT_STATISTICS_CHANNEL", &ServiceSettings::statisticsChannel},
        {"shareAppKey", "MARVOLT_SHARE_APP_KEY", &ServiceSettings::shareAppKey},
        {"feedbackAppKey", "MARVOLT_FEEDBACK_APP_KEY", &ServiceSettings::feedbackAppKey},
        {"wechatAppId", "MARVOLT_WECHAT_APP_ID", &ServiceSettings::wechatAppId},
        {"wechatAppSecret", "MARVOLT_WECHAT_APP_SECRET", &ServiceSettings::wechatAppSecret},
        {"wechatUrl", "MARVOLT_WECHAT_URL", &ServiceSettings::wechatUrl},
        {"qqAppId", "MARVOLT_QQ_APP_ID", &ServiceSettings::qqAppId},
        {"qqAppKey", "MARVOLT_QQ_APP_KEY", &ServiceSettings::qqAppKey},
        {"qqUrl", "MARVOLT_QQ_URL", &ServiceSettings::qqUrl},
        {"weiboAppKey", "MARVOLT_WEIBO_APP_KEY", &ServiceSettings::weiboAppKey},
        {"weiboRedirectUrl", "MARVOLT_WEIBO_REDIRECT_URL", &ServiceSettings::weiboRedirectUrl},
        {"hotline", "MARVOLT_HOTLINE", &ServiceSettings::hotline},
        {"storePage", "MARVOLT_STORE_PAGE", &ServiceSettings::storePage},
        {"webSite", "MARVOLT_WEB_SITE", &ServiceSettings::webSite},
    };
    return f;
}

ServiceSettings ServiceSettings::defaults() {
    ServiceSettings s;
    s.pushAppKey = "placeholder-push-key";
    s.statisticsAppKey = "placeholder-statistics-key";
    s.statisticsChannel = "";
    s.shareAppKey = "placeholder-share-key";
    s.feedbackAppKey = "placeholder-feedback-key";
    s.wechatAppId = "wx0000000000000000";
    s.wechatAppSecret = "placeholder-wechat-secret";
    s.wechatUrl = "http://www.example.com";
    s.qqAppId = "100000000";
    s.qqAppKey = "placeholder-qq-key";
    s.qqUrl = "http://www.example.com";
    s.weiboAppKey = "0000000000";
    s.weiboRedirectUrl = "http://www.example.com/weibo/callback";
    s.hotline = "400-000-0000";
    s.storePage = "https://apps.example/app/id000000000";
    s.webSite = "https://www.marvolt.example";
    return s;
}

// Only ASCII digits are kept, so dashes, spaces and a plus sign are dropped. Example:
// "400-000-0000" yields "4000000000", and an empty hotline yields an empty string.
std::string ServiceSettings::hotlineDigits() const {
    std::string digits;
    for (char c : hotline)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

void ServiceSettings::applyConfigText(const std::string& jsonText) {
    // Parsing without exceptions returns a discarded value for malformed text, so a bad file
    // leaves every field unchanged instead of throwing.
    Json j = Json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    for (const auto& f : fields()) {
        auto it = j.find(f.key);
        // Non-string values such as numbers are skipped, so an id must be written as text to take
        // effect.
        if (it != j.end() && it->is_string()) this->*(f.member) = it->get<std::string>();
    }
}

void ServiceSettings::applyEnvironment() {
    for (const auto& f : fields())
        if (const char* v = std::getenv(f.env)) this->*(f.member) = v;
}

ServiceSettings ServiceSettings::load(const std::string& dataDir) {
    ServiceSettings s = defaults();
    // An empty dataDir skips the file and leaves only the defaults and the environment.
    if (!dataDir.empty()) {
        std::ifstream in(dataDir + "/config.json", std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            s.applyConfigText(ss.str());
        }
    }
    s.applyEnvironment();
    return s;
}

ServiceSettings ServiceSettings::loadFromDataFolder() { return load(Paths::dataDir()); }

namespace {
ServiceSettings& currentStorage() {
    // This starts from defaults and does not read disk, so a loaded copy takes effect only after
    // setCurrent.
    static ServiceSettings s = ServiceSettings::defaults();
    return s;
}
}  // namespace

const ServiceSettings& ServiceSettings::current() { return currentStorage(); }
void ServiceSettings::setCurrent(ServiceSettings s) { currentStorage() = std::move(s); }

}  // namespace kit
