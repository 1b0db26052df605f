#pragma once
#include <string>

// A web page the web screen shows: the bar's title and the page's full URL.
class MVWebModel {
public:
    std::string title;
    std::string url;

    static MVWebModel modelWithTitle(std::string title, std::string url);
};
