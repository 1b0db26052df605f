/*
 * Counts what reaches a request's handlers: success() and failure() hand out callbacks that count
 * each call and keep the last reply or error.
 */
#pragma once
#include <memory>

#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Records what reached a caller's handlers.
struct RoadCalls {
    int successes = 0;
    int failures = 0;
    // Set by whichever handler ran last, success or failure alike.
    bool lastHadOperation = false;
    kit::Json reply;
    ZTHTTPClient::Error error;

    ZTHTTPClient::Success success() {
        // Captures this, so this RoadCalls must outlive every handler it hands out.
        return [this](const ZTHTTPClient::OperationPtr& op, const kit::Json& r) {
            ++successes;
            lastHadOperation = op != nullptr;
            reply = r;
        };
    }
    ZTHTTPClient::Failure failure() {
        return [this](const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& e) {
            ++failures;
            lastHadOperation = op != nullptr;
            error = e;
        };
    }
};
