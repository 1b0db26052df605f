#include "home/MVHomeTool.h"

#include "app/MVToolSupport.h"

void MVHomeTool::getHomeInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::CacheOptions options;
    options.fallbackOnRefusal = true;
    MVToolSupport::cachedGet(MVToolSupport::url("userIndex"), param, "UserIndex", std::move(success),
                             std::move(andError), options);
}
