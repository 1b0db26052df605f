#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/TextField.h"

// The text-field class of the input rows and the form screens; no behaviour of its own.
class MVTextField : public kit::TextField {
public:
    using kit::TextField::TextField;
    KIT_CLASS_NAME(MVTextField)
};
