/*
 * Builds nlohmann::basic_json's members here once, answering the header's extern template.
 */
#include "kit/foundation/Json.h"

template class nlohmann::basic_json<>;
