#include "kit/services/FeedbackService.h"

namespace kit {

FeedbackService& FeedbackService::shared() {
    static FeedbackService s;
    return s;
}

}  // namespace kit
