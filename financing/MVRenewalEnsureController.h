#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/MVNextButton.h"
#include "app/ZTBaseController.h"
#include "financing/LoanRows.h"
#include "financing/MVLoansModel.h"
#include "financing/MVNewRenewalInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// "确认续借方案": a running loan extended by the first period the service
// offers; the interest, one month at the loan's rate, comes out of the
// available balance. A balance the service finds short offers a recharge.
class MVRenewalEnsureController : public ZTBaseController {
public:
    // The service's refusal for want of money.
    static constexpr long long kShortfallCode = 30004;

    MVRenewalEnsureController();

    const MVLoansModel& loansModel() const { return loansModel_; }
    void setLoansModel(const MVLoansModel& model) { loansModel_ = model; }
    const MVNewRenewalInfoModel& nweRenewalInfoModel() const { return nweRenewalInfoModel_; }
    // The renewal's months; none until the terms came.
    const std::optional<std::string>& period() const { return period_; }
    const std::string& needRechargeMoney() const { return needRechargeMoney_; }
    bool isAgreed() const { return agreed_; }
    // One month at the loan's rate.
    kit::Decimal interest() const;

    void viewDidLoad() override;

    void getLoansInfoWithRequest();
    void ensureBtnClick();
    void seeProtocol();
    void nextBtnClick();
    void toRecharge();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return agreement_.tick; }
    // 0 borrowed, 1 margin, 2 period, 3 rate, 4 interest, 5 balance.
    const std::shared_ptr<MVIconCell>& cell(int index) const { return cells_[index]; }

    KIT_CLASS_NAME(MVRenewalEnsureController)

private:
    void setupTableView();
    void reloadRows();
    void termsArrived(const kit::Json& reply);
    void applied(const kit::Json& reply);
    // The renewal went through though no reply said so.
    void renewed();

    MVLoansModel loansModel_;
    MVNewRenewalInfoModel nweRenewalInfoModel_;
    std::optional<std::string> period_;
    std::string needRechargeMoney_;
    bool agreed_ = true;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVIconCell> cells_[6];
    LoanRows::Agreement agreement_;
    std::shared_ptr<MVNextButton> nextBtn_;
    // The renewal request, from sending until answered or, without a reply,
    // until the loan tells whether it went; shared by every guard of the loan.
    InFlight renewing_;
};
