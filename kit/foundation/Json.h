#pragma once
#include <nlohmann/json.hpp>

namespace kit {
// Every value the application stores, sends or receives: null, bool, integer,
// real, text, array, object.
using Json = nlohmann::json;
}  // namespace kit
