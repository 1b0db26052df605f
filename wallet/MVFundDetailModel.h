#pragma once
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// One wallet record: a recharge (tradeType 1) or a withdrawal (2). Texts as the
// service sends them; `money` is yuan, `createdAt` milliseconds since 1970.
// A withdrawal just asked for fills only money, bankName and bankCardTailNumber.
class MVFundDetailModel : public kit::Model<MVFundDetailModel> {
public:
    KIT_MODEL_FIELDS(MVFundDetailModel, tradeType, tradeStatus, confirmStatus, money, createdAt, bankName,
                     bankCardTailNumber, failReason)

    // `money` as an exact amount (0 when it is no number).
    kit::Decimal moneyAmount() const { return kit::Decimal::parse(money); }
};
