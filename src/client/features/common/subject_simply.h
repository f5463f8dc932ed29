#pragma once

#include <QWidget>
#include <memory>

namespace client {

class ResearchStore;

// The logo picture of the content host ("/public/logo.svg" under the deployment setting
// "file_host_url"), 48 × 48, with the kit's fallback image when it cannot be loaded.
QWidget* subjectLogo(double radius, QWidget* parent);

// One line about the research store's current subject: a round avatar, the name and age with a
// gender badge (the female sign for gender 2, else the male sign), and the account id and
// subject number ("无编号" without one) as tags. Built from the subject the store holds at
// construction; shows nothing without one. UI thread.
class SubjectSimply : public QWidget {
    Q_OBJECT
public:
    explicit SubjectSimply(std::shared_ptr<ResearchStore> store, QWidget* parent = nullptr);
};

}  // namespace client
