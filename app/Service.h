#pragma once
#include <string>

#include "kit/foundation/Json.h"

// The toolbox every subsystem calls: checks, masks, formats, reply cleaning,
// notices, the waiting indicator, the connectivity flag and the login state.
class Service {
public:
    // --- tests and checks (full match; anything but text fails) -------------
    static bool whetherAnEmptyString(const kit::Json& value);
    static bool determineThePhoneNumberFormat(const kit::Json& text);
    static bool isRightFormatPhoneCaptcha(const kit::Json& text);
    static bool judgmentBankcardFormat(const kit::Json& text);
    static bool judgmentBankBranchFormat(const kit::Json& text);
    static bool determineNameFormat(const kit::Json& text);
    static bool determineIdentityFormat(const kit::Json& text);
    static bool isMultipleOfOneHundred(long long number);
    static bool isMultipleOfOneThousand(long long number);

    // --- masking and text helpers ------------------------------------------------
    static std::string encryptionPhoneNumber(const std::string& text);
    static std::string encryptionBankcard(const std::string& text);
    static std::string encryptionName(const std::string& text);
    static std::string getMd5_32Bit_String(const std::string& text);
    static std::string getBankcardStingByNormalString(const std::string& text);
    static std::string removeSpacesFromString(const std::string& text);

    // --- formatting ----------------------------------------------------------------
    static std::string formatAmountNumber(const kit::Json& amount);
    static std::string formatTimeStamp(const kit::Json& millis);
    static std::string formatDateStamp(const kit::Json& millis);
    static std::string formatDayStamp(const kit::Json& millis);
    static std::string formatTenThousandAmout(long long amount);
    static long long monthLengthForString(const std::string& period);
    // A copy where null and "<null>" under dictionary keys become "", at every depth.
    static kit::Json processDictionaryIsNSNull(const kit::Json& value);

    // --- notices, waiting indicator, state ------------------------------------
    static void showSuccessWithMsg(const std::string& message);
    static void showErrorWithMsg(const std::string& message);
    static void showLoadFailView();
    static void showNotReachableView();
    // Hides the notices, but for those held.
    static void hideAlertView();
    // A notice that stays its full time whatever screen comes over it or asks
    // notices away (what became of a request the person may not have watched);
    // the notices after it show beneath it meanwhile.
    static void showHeldNotice(const std::string& message, bool success);
    static void showWaitingProgressView();
    static void hideWaitingProgressView();
    static bool isConnectionAvailable();
    // The same flag, without the notice isConnectionAvailable shows when it is off.
    static bool networkFlag();
    static bool isLogin();
    static void logout();

    // Delay before a success notice appears.
    static constexpr double kSuccessNoticeDelay = 0.5;
};
