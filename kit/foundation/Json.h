#pragma once
#include <nlohmann/json.hpp>

// Its members are compiled once, in Json.cpp, not again in every file that uses them.
extern template class nlohmann::basic_json<>;

namespace kit {
// Every value the application stores, sends or receives: null, bool, integer,
// real, text, array, object.
using Json = nlohmann::json;
}  // namespace kit
