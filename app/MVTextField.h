#pragma once
#include <string>

#include "kit/ui/TextField.h"

// The text-field class of the input rows and the form screens; no behaviour of its own.
class MVTextField : public kit::TextField {
public:
    using kit::TextField::TextField;
    std::string className() const override { return "MVTextField"; }
};
