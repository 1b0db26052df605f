#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the home data.
class MVHomeTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // GET userIndex, cached under "UserIndex": offline, or when the service refuses,
    // the stored reply (if any) reaches success with no operation.
    static void getHomeInfoWithParam(const kit::Json& param, Success success, Failure andError);
};
