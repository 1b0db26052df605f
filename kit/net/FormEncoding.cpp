/*
 * Builds and reads URL and form encodings for requests. percentEncode escapes every byte outside
 * the unreserved set, and formText and encodedValue turn a Json value into the text sent for it
 * through textOfValue. formEncode joins an object's members into a query that appendQuery attaches
 * to a URL; percentDecode reverses escapes, and contentTypeForFileName picks a media type from an
 * extension.
 */
#include "kit/net/FormEncoding.h"

#include "kit/foundation/Values.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Works byte by byte, so each byte of a multi-byte UTF-8 character gets its own escape, and a
// space becomes "%20", never "+"; the output is reserved for the worst case of three bytes per
// input byte.
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Nested values come out as compact JSON text.
std::string formText(const Json& value) { return textOfValue(value); }

std::string encodedValue(const Json& value) { return percentEncode(formText(value)); }

std::string formEncode(const Json& params) {
    // Keys are encoded as well as values, so a key "a b" becomes "a%20b"; an empty object gives ""
    // too.
    if (!params.is_object()) return {};
    // nlohmann's object keeps its keys in ascending byte order.
    std::string out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!out.empty()) out.push_back('&');
        out += percentEncode(it.key());
        out.push_back('=');
        out += encodedValue(it.value());
    }
    return out;
}

std::string appendQuery(const std::string& url, const Json& params) {
    const std::string query = formEncode(params);
    // An empty query, from an empty or non-object params, leaves the URL unchanged, without a
    // trailing "?".
    if (query.empty()) return url;
    return url + (url.find('?') != std::string::npos ? "&" : "?") + query;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two hex digits after '%'; "%4" at the end or "%zz" is copied literally.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string contentTypeForFileName(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a folder name, as in "dir.v/file", so such a name has
    // no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return "application/octet-stream";
    }
    std::string ext(fileName.substr(dot + 1));
    // Lowercased first, so "PHOTO.JPG" maps to image/jpeg; a trailing dot leaves an empty
    // extension that matches nothing.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, const char*> table[] = {
        {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},      {"png", "image/png"},
        {"gif", "image/gif"},        {"webp", "image/webp"},      {"bmp", "image/bmp"},
        {"txt", "text/plain"},       {"html", "text/html"},       {"htm", "text/html"},
        {"json", "application/json"}, {"pdf", "application/pdf"}, {"zip", "application/zip"},
        {"mp3", "audio/mpeg"},       {"m4a", "audio/mp4"},        {"wav", "audio/wav"},
        {"opus", "audio/ogg"},       {"ogg", "audio/ogg"},        {"amr", "audio/amr"},
        {"mp4", "video/mp4"},
    };
    for (const auto& [e, type] : table)
        if (ext == e) return type;
    return "application/octet-stream";
}

}  // namespace kit
