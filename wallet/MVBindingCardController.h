#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CompletionSteps.h"
#include "account/MVInputWithImgCell.h"
#include "account/MVSmsCell.h"
#include "app/InFlight.h"
#include "wallet/WalletTruth.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVNextButton.h"
#include "app/MVTextField.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "wallet/MVBankInfoModel.h"
#include "wallet/MVChooseBankControllerDelegate.h"
#include "wallet/MVChooseCityControllerDelegate.h"
#include "wallet/MVCityInfoModel.h"

// Binding the one bank card used for every recharge and withdrawal: bank,
// city, card number and the SMS code; the chain goes on from the service's
// reply inside the same modal stack.
class MVBindingCardController : public MVBaseTableViewController,
                                public MVChooseBankControllerDelegate,
                                public MVChooseCityControllerDelegate,
                                public MVSmsCellDelegate,
                                public CompletionStepOwner {
public:
    static constexpr int kCardNoLength = 19;

    MVBindingCardController();

    // Shown in the table's footer; may arrive after the view has loaded.
    const std::string& noticeString() const { return noticeString_; }
    void setNoticeString(std::string notice);
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }



    // The choice so far; none until the user picks.
    const std::optional<MVBankInfoModel>& bankInfoModel() const { return bankInfoModel_; }
    int bankIndex() const { return bankIndex_; }
    const std::optional<MVCityInfoModel>& cityInfoModel() const { return cityInfoModel_; }
    const std::optional<kit::IndexPath>& indexPath() const { return indexPath_; }
    // Of the last successful card-binding SMS request.
    const std::string& orderId() const { return orderId_; }
    const std::string& cell() const { return cell_; }

    // Made when the view loads.
    std::shared_ptr<MVTextField> bankCardField() const { return bankCardField_.lock(); }
    const std::shared_ptr<kit::Label>& bankLabel() const { return bankLabel_; }
    const std::shared_ptr<kit::Label>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<kit::Label>& noticeLabel() const { return noticeLabel_; }
    const std::shared_ptr<MVSmsCell>& smsCell() const { return smsCell_; }
    const std::shared_ptr<MVInputWithImgCell>& inputWithImgCell() const { return inputWithImgCell_; }
    const std::shared_ptr<MVNextButton>& nextButton() const { return nextButton_; }

    void viewDidLoad() override;
    // Asks before leaving the whole stack.
    void leftItemClick() override;

    void chooseBankInfo(const MVBankInfoModel& bankInfo, int andIndex) override;
    void chooseCityInfo(const MVCityInfoModel& cityInfo, std::optional<kit::IndexPath> andIndex) override;
    using MVSmsCellDelegate::sendSms;
    void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) override;

    // The rows' and buttons' actions.
    void chooseBank();
    void chooseCity();
    void aboutPhone();
    void nextStep();

    KIT_CLASS_NAME(MVBindingCardController)

private:
    // What a code was asked for; a code binds only these.
    struct SentForm {
        std::string channelCode, province, city, cardNo, cell;
        friend bool operator==(const SentForm&, const SentForm&) = default;
    };
    SentForm currentForm() const;
    void buildHeader();
    void buildFooter();
    void buildRows();
    void cardSent(const SentForm& form, const kit::Json& reply, const std::function<void(bool)>& complete);
    void cardBound(const kit::Json& reply);

    std::string noticeString_;
    bool isFirstShow_ = false;

    std::optional<MVBankInfoModel> bankInfoModel_;
    int bankIndex_ = 0;
    std::optional<MVCityInfoModel> cityInfoModel_;
    std::optional<kit::IndexPath> indexPath_;
    std::string orderId_;
    std::string cell_;
    std::optional<SentForm> sentForm_;

    std::weak_ptr<MVTextField> bankCardField_;
    std::shared_ptr<MVIconCell> bankRow_, cityRow_, cardRow_;
    std::shared_ptr<kit::Label> bankLabel_;
    std::shared_ptr<kit::Label> cityLabel_;
    std::shared_ptr<MVSmsCell> smsCell_;
    std::shared_ptr<MVInputWithImgCell> inputWithImgCell_;
    std::shared_ptr<kit::View> header_;
    std::shared_ptr<kit::View> footer_;
    std::shared_ptr<kit::Label> noticeLabel_;
    std::shared_ptr<MVNextButton> nextButton_;
    std::shared_ptr<kit::View> phoneHeader_;
    std::shared_ptr<kit::StaticTable> table_;
    // The card's code request or its binding, from sending until answered.
    InFlight binding_ = InFlight::ofItsOwn(WalletTruth::kCardBindingRoad);
};
