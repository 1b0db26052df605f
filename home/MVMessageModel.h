#pragma once
#include "kit/foundation/Model.h"

// A message of the message centre or of a push.
class MVMessageModel : public kit::Model<MVMessageModel> {
public:
    KIT_MODEL_FIELDS(MVMessageModel, id, title, content, url, source, type, canReply, sendDate, read, shareImg,
                     shareTitle, shareUrl, shareDescription, summary)
};
