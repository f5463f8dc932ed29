#pragma once

#include <QWidget>
#include <functional>

namespace client {

// Builds the "基本" tab of the internal subject page from the page's edit action. Registered in
// the locator by the subsystem that owns the profile view; without one the page shows its own
// fallback card. UI thread.
class ProfileDetailFactory {
public:
    using Build = std::function<QWidget*(std::function<void()> onEdit)>;

    explicit ProfileDetailFactory(Build build) : _build(std::move(build)) {}
    QWidget* create(std::function<void()> onEdit) const { return _build(std::move(onEdit)); }

private:
    Build _build;
};

}  // namespace client
