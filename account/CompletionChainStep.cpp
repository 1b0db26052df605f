// The step a reply names, read without the screens: its own unit, so the reply
// fuzz target builds only this.
#include "account/CompletionChain.h"
#include "kit/foundation/Values.h"

namespace {

bool isDigitText(const std::string& s) {
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

CompletionChain::Step CompletionChain::nextStep(const kit::Json& reply) {
    const kit::Json value = kit::valueForKey(reply, "next_step");
    long long n = 0;
    if (value.is_number_integer()) n = value.get<long long>();
    else if (value.is_number_float()) n = static_cast<long long>(value.get<double>());
    else if (value.is_string() && isDigitText(value.get_ref<const std::string&>())) n = kit::integerValue(value);
    return n >= phoneVerification && n <= bankCard ? static_cast<Step>(n) : none;
}
