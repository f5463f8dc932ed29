#pragma once

#include <QWidget>
#include <functional>
#include <utility>

#include "models/research/user_subject.h"

namespace client {

// Builds the subject picker: the subjects of the research store's projects and groups, each
// chosen one handed to `onSelected` once it is the research store's current subject. The subject
// feature registers one in the service locator for pages of other features that let the user
// choose a subject. The built widget reads the stores itself. UI thread.
class SubjectPicker {
public:
    using OnSelected = std::function<void(const models::UserSubject&)>;
    using Builder = std::function<QWidget*(OnSelected onSelected)>;

    explicit SubjectPicker(Builder builder) : _builder(std::move(builder)) {}

    QWidget* create(OnSelected onSelected) const { return _builder(std::move(onSelected)); }

private:
    Builder _builder;
};

}  // namespace client
