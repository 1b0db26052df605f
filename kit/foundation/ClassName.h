#pragma once
#include <string>

// A view or screen class names itself once: the driver, dumps and tests read
// this name. Put it in the class body, in a public section.
#define KIT_CLASS_NAME(Class) \
    std::string className() const override { return #Class; }
