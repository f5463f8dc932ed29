#pragma once

#include <QString>
#include <memory>

#include "client/app/shell/shell_fixture.h"
#include "support/toast_recorder.h"

namespace client {
class ItemApi;
class ProjectApi;
class ProjectStore;
}  // namespace client
namespace widgets {
class EmaApi;
}
namespace models {
class UserApi;
}
namespace framework {
class ConfirmDialog;
}

namespace testing_support {

// The shell with the research projects' routes over the real project store and clients of the
// stand-in, signed in as the demo account of the research edition.
class ScheduleTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The confirmation now showing, or null.
    framework::ConfirmDialog* shownConfirm() const;
    // Waits for a confirmation and answers it.
    void answerConfirm(bool confirm, const QString& expectedMessage = {});
    bool toasted(const QString& text) const;

    std::shared_ptr<client::ProjectApi> projectApi;
    std::shared_ptr<client::ProjectStore> projects;
    std::shared_ptr<client::ItemApi> items;
    std::shared_ptr<widgets::EmaApi> ema;
    std::shared_ptr<models::UserApi> users;
    std::unique_ptr<ToastRecorder> toasts;

private:
    int _languageType = 0;
};

}  // namespace testing_support
