#pragma once
#include <string>
#include <vector>

#include "kit/ui/Color.h"

// The order status table the order rows and the order detail share: a code
// 0 to 9 gives a text, and the text gives the colour the rows paint it in.
namespace OrderStatus {

// The ten texts, by code.
const std::vector<std::string>& statusArr();
// The text of a status as the service sends it: read as an integer (empty
// reads as 0); a code outside the table has no text.
std::string textOf(const std::string& status);
// "e7e7e7" for any text that is not in the table.
kit::Color colorOf(const std::string& text);

}  // namespace OrderStatus
