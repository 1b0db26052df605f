/*
 * Builds a model by moving in the given title and URL, unchecked.
 */
#include "app/MVWebModel.h"

#include <utility>

MVWebModel MVWebModel::modelWithTitle(std::string title, std::string url) {
    MVWebModel model;
    model.title = std::move(title);
    model.url = std::move(url);
    return model;
}
