/*
 * Holds one deal record with fields named as the service sends them; the today screen builds its
 * list with arrayFromDicts and the detail card reads some fields.
 */
#pragma once
#include "kit/foundation/Model.h"

// One of today's deals.
class MVDetailsTodayModel : public kit::Model<MVDetailsTodayModel> {
public:
    KIT_MODEL_FIELDS(MVDetailsTodayModel, id, userId, entrutsId, stockCode, entrustNo, entrustAmount,
                     entrustPrice, type, entrustStatus, entrustDate, businessShares, businessPrice,
                     errorPathinfo, businessNo, createdAt, updatedAt, exchangeType, entrustId, stockName,
                     businessMoney, dealDate, dealTime, stampTax, commission, transferFee)
};
