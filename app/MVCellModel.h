/*
 * Holds plain data for one form row; every field starts empty, null or zero, and the two factories
 * fill only the fields they take, leaving the rest at those defaults.
 */
#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Image.h"

// A generic description of a form row (the SMS-code row carries one).
class MVCellModel {
public:
    int ID = 0;
    std::string tipText;
    std::string titleText;
    std::string contentText;
    std::optional<kit::Color> contentColor;
    std::shared_ptr<kit::Image> icon;
    std::string controller;
    int cellType = 0;
    bool secureTextEntry = false;
    int formatType = 0;
    int inputType = 0;
    std::string placeHolder;
    int borderStyle = 0;
    // A std::any, so a reader must any_cast to the exact type stored; an empty any means nothing
    // was attached.
    std::any otherObject;

    // Sets only placeHolder and icon; the icon pointer is moved in, so a null image leaves the row
    // without an icon.
    static std::shared_ptr<MVCellModel> modelWithPlaceHolder(const std::string& placeHolder,
                                                             std::shared_ptr<kit::Image> leftIcon) {
        auto m = std::make_shared<MVCellModel>();
        m->placeHolder = placeHolder;
        m->icon = std::move(leftIcon);
        return m;
    }
    // Sets the three texts and nothing else.
    static std::shared_ptr<MVCellModel> modelWithTipText(const std::string& tipText, const std::string& titleText,
                                                         const std::string& contentText) {
        auto m = std::make_shared<MVCellModel>();
        m->tipText = tipText;
        m->titleText = titleText;
        m->contentText = contentText;
        return m;
    }
};
