#pragma once

#include <memory>

#include "client/app/shell/shell_fixture.h"
#include "models/research/user_subject.h"

namespace client {
class NavEntryView;
}

namespace framework {
class ConfirmDialog;
class NavContentItemCard;
}  // namespace framework

namespace models {
class HospitalStore;
class UserStore;
}  // namespace models

namespace testing_support {

// The shell with the subject routes, the project and hospital clients and stores, logged in
// to the demo account and open at "/start".
class InternalSubjectTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo subject as the stand-in holds it.
    models::UserSubject subject(qint64 id);
    template <class T>
    std::shared_ptr<T> getIt() {
        return framework::getIt().get<T>();
    }
    // A closed project (dutyMode 1) as the user store's current one.
    void closedProject();
    // Another edition than research, so route numbers choose the tab.
    void useClinicalEdition();
    // How often the bus carried the toast.
    int toastCount(const QString& text) const;
    // The visible question with that message, waited for; null when none comes.
    framework::ConfirmDialog* confirmDialog(const QString& message);
    // How many requests reached the stand-in's path.
    qsizetype queries(const QString& path) const;
    // The view's entry card `i`; null when it has none there.
    static framework::NavContentItemCard* entryCard(client::NavEntryView* view, int i);

    std::shared_ptr<models::UserStore> users;
    std::shared_ptr<models::HospitalStore> hospital;
};

}  // namespace testing_support
