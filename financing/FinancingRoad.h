#pragma once
#include <memory>
#include <string>

#include "app/MVIconCell.h"
#include "kit/ui/Color.h"
#include "kit/ui/ViewController.h"

// What the financing screens share on the road that creates a loan.
namespace FinancingRoad {

// Posted when a financing was created or paid; my financing reloads.
constexpr const char* kReloadList = "myCapitalPageReloadData";
// The end of a loan's recharge comes from the recharge screens: RechargeEnd (wallet/RechargeEnd.h).

// The month count of a period text: what stands before "个月" ("3个月(90天)" gives "3").
std::string deadlineOf(const std::string& period);

// A row of the dark financing forms: black ground, a divider of "333333",
// the detail in gray.
std::shared_ptr<MVIconCell> darkRow(const std::string& reuseIdentifier, const std::string& title,
                                    const std::string& image, kit::Color titleColor);

// Back to the list the road started from (the screen just above the root,
// or the root in a shorter stack), asking it to reload first.
void returnToList(kit::ViewController& from);

}  // namespace FinancingRoad
