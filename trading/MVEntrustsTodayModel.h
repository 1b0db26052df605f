/*
 * Holds one order record; the today screen builds its rows with arrayFromDicts, and the detail
 * card shows name, code, time, type, price, shares and status.
 */
#pragma once
#include "kit/foundation/Model.h"

// A today's order, as the service names its fields.
class MVEntrustsTodayModel : public kit::Model<MVEntrustsTodayModel> {
public:
    KIT_MODEL_FIELDS(MVEntrustsTodayModel, id, userId, stockCode, stockName, entrustNo, entrustPrice, frozenMoney,
                     withdrawEntrustNos, entrustTime, businessPrice, type, status, businessShares, entrustShares,
                     exchangeType, kidEntrustNo, rootEntrustNo, iinitDate, errorCode, errorMsg, isForced,
                     isTempWithdrawed, createdAt, updatedAt)
};
