#pragma once
#include <string>
#include <vector>

namespace kit {

// The one settings place: keys and identifiers of the third-party services and
// the values shown to the user (hotline, store page, web site). None is real
// in source: placeholders by default, then the data folder's config.json, then
// the environment (which wins).
struct ServiceSettings {
    std::string pushAppKey;
    std::string statisticsAppKey;
    std::string statisticsChannel;
    std::string shareAppKey;
    std::string feedbackAppKey;
    std::string wechatAppId;
    std::string wechatAppSecret;
    std::string wechatUrl;
    std::string qqAppId;
    std::string qqAppKey;
    std::string qqUrl;
    std::string weiboAppKey;
    std::string weiboRedirectUrl;
    // The customer-service line as shown ("400-000-0000"); dialled as its digits.
    std::string hotline;
    std::string storePage;
    std::string webSite;

    // The hotline's digits only, for a "tel://" link.
    std::string hotlineDigits() const;

    // One row per setting: the config.json key, the environment variable and the member.
    struct Field {
        const char* key;
        const char* env;
        std::string ServiceSettings::* member;
    };
    static const std::vector<Field>& fields();

    static ServiceSettings defaults();
    // defaults <- dataDir/config.json (an object of the keys above; unknown keys,
    // non-text values and an unreadable or malformed file are ignored) <- environment.
    static ServiceSettings load(const std::string& dataDir);
    // load() over the user's data folder (kit::Paths::dataDir()).
    static ServiceSettings loadFromDataFolder();
    // Applies one JSON object / the environment over these values.
    void applyConfigText(const std::string& jsonText);
    void applyEnvironment();

    // The process-wide settings the services read (defaults until set).
    static const ServiceSettings& current();
    static void setCurrent(ServiceSettings s);
};

}  // namespace kit
