#pragma once

#include <QVariantMap>
#include <QWidget>
#include <functional>

namespace velmora {

// The page "/harness/detail" shows until the policy and routing editor is built: the five
// context values of the route's extra map and "策略与路由编辑器尚未接入". UI thread.
class HarnessDetailPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    HarnessDetailPlaceholderPage(const QVariantMap& extra, std::function<void()> back,
                                 QWidget* parent = nullptr);
};

}  // namespace velmora
