#pragma once

class MVBankInfoModel;

// Receives the bank picked from the bank list, with its row.
class MVChooseBankControllerDelegate {
public:
    virtual ~MVChooseBankControllerDelegate() = default;
    virtual void chooseBankInfo(const MVBankInfoModel& bankInfo, int andIndex) = 0;
};
