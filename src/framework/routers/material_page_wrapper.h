#pragma once

#include <vector>

#include "framework/platform/route.h"

namespace framework {

// The page type of the top-level routes: a plain material page that keeps its state and can
// be popped, with nothing added.
class MaterialPageWrapper {
public:
    static Route route(QString path, PageBuilder builder, NavBar navBar = NavBar::unchanged,
                       std::vector<Route> children = {}) {
        return Route{.path = std::move(path),
                     .builder = std::move(builder),
                     .kind = PageKind::material,
                     .navBar = navBar,
                     .routes = std::move(children)};
    }
};

}  // namespace framework
