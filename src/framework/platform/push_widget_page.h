#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace framework {

class Navigator;
class PageCompletion;

// The innermost navigator `widget` lies in (its own parents'), or null. UI thread.
Navigator* enclosingNavigator(QWidget* widget);

// Pushes `page`, a screen without a route, onto the innermost navigator `from` lies in, under
// `key`; the navigator takes it. The completion fires when the page leaves the stack (popped,
// or removed by a navigation). Outside any navigator the page shows as a window of its own the
// size of `from`'s window, deleted when closed, and the result is null. UI thread.
std::shared_ptr<PageCompletion> pushWidgetPage(QWidget* from, QWidget* page, const QString& key);

// Leaves `page`: when it is the top page of its navigator, pops it (through the navigator's
// router's back, which asks first when the page holds unsaved work and goes back when nothing
// lies below it); closes it when it is a window of its own; otherwise nothing. UI thread.
void popWidgetPage(QWidget* page);

}  // namespace framework
