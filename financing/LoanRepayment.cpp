/*
 * Early repayment of a loan: `confirm` asks the user, then sends the repayment through the
 * `InFlight` guard, whose request from `LoanTruth::repayment` lets a reply that never came be
 * settled later by the loan's status. A success, whether replied or settled, shows `repaid`, which
 * returns to my financing; a reply with `kShortfallCode` goes to `shortOfMoney`, which reports the
 * shortfall and offers a recharge. Every callback holds the screen weakly and does nothing once it
 * is gone.
 */
#include "financing/LoanRepayment.h"

#include <memory>
#include <vector>

#include "app/MVEnsureAlertView.h"
#include "app/MVInfoAlertView.h"
#include "financing/FinancingRoad.h"
#include "financing/LoanTruth.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"

namespace LoanRepayment {

// The loop always pushes at least one piece: "A~B~C" gives title "A" and text "B,C", "A" gives
// title "A" and no text, and any fourth piece is dropped.
Tip splitTip(const std::string& tip) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = tip.find('~', from);
        pieces.push_back(tip.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    Tip out{pieces[0], {}};
    if (pieces.size() > 1) out.text = pieces[1];
    if (pieces.size() > 2) out.text += "," + pieces[2];
    return out;
}

std::string rechargeAmount(const kit::Json& shortfall) {
    // Rounding up keeps the recharge enough: "123.01" gives "124", while zero or a negative sum
    // gives the empty text.
    const kit::Decimal owed = kit::Decimal::fromJson(shortfall).ceil(0);
    return owed > kit::Decimal() ? owed.toString(0) : std::string();
}

namespace {

void repaid(const std::weak_ptr<kit::ViewController>& weak, const MVLoansModel& loan) {
    auto alert = MVEnsureAlertView::ensureAlertView();
    alert->setEnsureModel({.titleText = "成功还款", .contentText = loan.borrowMoney + "元", .ensureTitle = "确定"});
    alert->setEnsureHandler([weak] {
        if (auto from = weak.lock()) FinancingRoad::returnToList(*from);
    });
    alert->show();
}

void shortOfMoney(const kit::Json& reply, const Handlers& handlers) {
    const kit::Json data = kit::valueForKey(reply, "data");
    const kit::Json text = kit::valueForKey(data, "tip");
    // An empty or absent tip gives an alert with an empty title and text.
    const Tip tip = splitTip(kit::isEmptyValue(text) ? std::string() : kit::textOfValue(text));
    const kit::Json need = kit::valueForKey(data, "needRechargeMoney");
    // The raw shortfall text, or the empty text when absent, goes to the handler before the alert
    // appears.
    if (handlers.shortfall) handlers.shortfall(kit::isEmptyValue(need) ? std::string() : kit::textOfValue(need));
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = tip.title, .ensureText = tip.text, .leftTitle = "否", .rightTitle = "充值"});
    alert->setRightHandler([recharge = handlers.recharge] {
        if (recharge) recharge();
    });
    alert->show();
}

}  // namespace

void confirm(kit::ViewController& from, const std::string& title, const MVLoansModel& loan, InFlight& repaying,
             Handlers handlers) {
    // The screen is held weakly so pending alerts and replies never keep it alive.
    auto weak = kit::weakOf(&from);
    // `repaying` lives as long as `from`, which these hold while they use it.
    const auto again = [weak, title, loan, &repaying, handlers] {
        if (const auto alive = weak.lock()) confirm(*alive, title, loan, repaying, handlers);
    };
    // The guard is asked both before the question is shown and again on "确定", since it may have
    // become busy in between; `again` lets it re-run this confirmation for the same loan.
    if (!repaying.mayStart(again)) return;
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = title, .ensureText = "确定提前还款？", .leftTitle = "取消", .rightTitle = "确定"});
    alert->setRightHandler([weak, loan, &repaying, again, handlers = std::move(handlers)] {
        const auto alive = weak.lock();
        if (!alive || !repaying.mayStart(again)) return;
        // When the guard settles a repayment whose reply never came, a repaid loan shows the same
        // success, and anything else asks the screen's figures again.
        repaying.settleWith({.done = [weak, loan](const kit::Json&) {
                                 if (weak.lock()) repaid(weak, loan);
                             },
                             .notDone = [reload = handlers.reload](const kit::Json&) {
                                 if (reload) reload();
                             },
                             .screen = weak});
        repaying.send(
            [&] {
                MVLoansTool::putRepaymentWithParam(
                    {{"id", loan.id}},
                    [weak, loan, handlers](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                        if (!weak.lock()) return;
                        if (kit::boolValue(kit::valueForKey(reply, "success"))) {
                            repaid(weak, loan);
                        } else if (kit::integerValue(kit::valueForKey(reply, "code")) == kShortfallCode) {
                            shortOfMoney(reply, handlers);
                        }
                    },
                    [](const auto&, const auto&) {});
            },
            LoanTruth::repayment(loan));
    });
    alert->show();
}

}  // namespace LoanRepayment
