#include "framework/platform/push_widget_page.h"

#include <QWidget>

#include "framework/platform/navigator.h"
#include "framework/platform/router.h"

namespace framework {

Navigator* enclosingNavigator(QWidget* widget) {
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(up)) return navigator;
    }
    return nullptr;
}

std::shared_ptr<PageCompletion> pushWidgetPage(QWidget* from, QWidget* page, const QString& key) {
    Navigator* navigator = qobject_cast<Navigator*>(from);
    if (!navigator) navigator = enclosingNavigator(from);
    if (!navigator) {
        page->setAttribute(Qt::WA_DeleteOnClose);
        if (from) page->resize(from->window()->size());
        page->show();
        return nullptr;
    }
    Navigator::Page entry;
    entry.key = key;
    entry.widget = page;
    entry.completion = std::make_shared<PageCompletion>();
    std::shared_ptr<PageCompletion> completion = entry.completion;
    navigator->pushPage(std::move(entry));
    return completion;
}

void popWidgetPage(QWidget* page) {
    if (!page) return;
    if (page->isWindow()) {
        page->close();
        return;
    }
    Navigator* navigator = enclosingNavigator(page);
    if (!navigator || !navigator->top() || navigator->top()->widget != page) return;
    Router* router = navigator->router();
    if (!router) {
        if (navigator->depth() > 1) navigator->popPage({});
        return;
    }
    // Through the router's back, so its location follows and a page holding unsaved work asks
    // first; a page alone on its stack goes back to where it came from.
    router->back();
}

}  // namespace framework
