#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the message centre.
class MVMessageTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // GET msg/list?pageIndex=&pageSize=&status=&source= (in this order, values encoded).
    // The first page of the system ("100") and activity ("200") sources is cached under
    // "SystemMessageList" / "ActivityMessageList"; offline those sources answer from it and
    // send nothing. Later pages are never stored, so an offline refresh starts at page 1.
    static void getMessagesWithParam(const kit::Json& param, Success success, Failure andError);
    // PUT msg/mark?msgId=<param ID>, no body. Gated.
    static void putMarkReadMessagesWithParam(const kit::Json& param, Success success, Failure andError);
    // GET msg/count, cached "MessageUnReadCount".
    static void getUnReadMessagesSuccess(Success success, Failure andError);

    // The store key of a message source, or "" for a source that is not cached.
    static std::string cacheKeyForSource(const kit::Json& source);
};
