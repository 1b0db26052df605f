#include "wallet/RechargeEnd.h"

#include "app/Service.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ViewController.h"

namespace RechargeEnd {

void close(kit::ViewController& screen, const std::string& loanId, bool succeeded) {
    if (!Service::whetherAnEmptyString(loanId))
        kit::NotificationCenter::defaultCenter().post(kNotification, nullptr, kit::Json{{kSucceededKey, succeeded}});
    screen.dismissViewControllerAnimated(true);
}

}  // namespace RechargeEnd
