#pragma once
#include <vector>

#include "kit/driver/Tour.h"

// The tour's stops for messages and More: both pages of the message centre, a
// message in full, the More screen, its hotline alert and share sheet, and the
// feedback conversation with a voice note.
void addMessagesTourSteps(std::vector<kit::TourStep>& steps);
