#pragma once
#include <string>
#include <string_view>

#include "kit/foundation/Json.h"

namespace kit {

// Percent-encodes every byte except the RFC 3986 unreserved characters
// (A-Z a-z 0-9 - . _ ~). Fit for a path segment, a query value and a form value.
std::string percentEncode(std::string_view text);

// The text a value is sent as: numbers as decimal text, true/false as "1"/"0",
// text unchanged, anything nested as its text.
std::string formText(const Json& value);

// A value filled into a path or a query by the application: its text, encoded.
std::string encodedValue(const Json& value);

// "key=value&key=value" with keys ascending and both sides percent-encoded.
// Anything but an object (null included) encodes to "".
std::string formEncode(const Json& params);

// Appends the encoded parameters as a query: after "&" when the URL already
// holds "?", else after "?". No parameters leave the URL as it is.
std::string appendQuery(const std::string& url, const Json& params);

// Decodes %XX escapes and, when plusIsSpace, "+" as a blank. Malformed escapes stay.
std::string percentDecode(std::string_view text, bool plusIsSpace = true);

// The content type of a file part, from its extension; application/octet-stream
// for anything unknown.
std::string contentTypeForFileName(std::string_view fileName);

}  // namespace kit
