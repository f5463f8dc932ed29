#pragma once

#include <QWidget>
#include <functional>
#include <utility>

namespace client {

// Builds the "基本" tab of the internal subject page: the profile of the research store's
// current subject, whose edit button runs `onEdit`, and the hospital store's patient below it.
// The clinical records package registers one in the service locator; while none is registered
// the page shows a `SubjectProfileCard`. The built widget reads the stores itself and follows
// their changes. UI thread.
class ProfileDetailFactory {
public:
    using Builder = std::function<QWidget*(std::function<void()> onEdit, QWidget* parent)>;

    explicit ProfileDetailFactory(Builder builder) : _builder(std::move(builder)) {}

    QWidget* create(std::function<void()> onEdit, QWidget* parent) const {
        return _builder(std::move(onEdit), parent);
    }

private:
    Builder _builder;
};

}  // namespace client
