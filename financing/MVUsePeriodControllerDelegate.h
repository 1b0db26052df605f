#pragma once
#include <string>

// Receives the period chosen in the period picker: its row text and index.
class MVUsePeriodControllerDelegate {
public:
    virtual ~MVUsePeriodControllerDelegate() = default;
    virtual void choosePeriod(const std::string& period, int andIndex) = 0;
};
