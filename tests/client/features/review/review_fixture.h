#pragma once

#include <memory>

#include "client/app/shell/shell_fixture.h"
#include "support/toast_recorder.h"

namespace chat {
class ChatMgr;
}
namespace client {
class CompareApi;
class DialogStore;
class ProjectStore;
class ScoringApi;
class ScoringStore;
class TaggingApi;
}  // namespace client
namespace models {
class UserApi;
}
namespace framework {
class ChatNet;
class SocketClient;
class TrainNet;
}  // namespace framework

namespace testing_support {

// The shell with the clinical review's routes over the real review clients, the project store
// and the task board client of the stand-in,
// signed in as the demo account (which holds the "records" and "model" flows).
class ReviewTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool toasted(const QString& text) const;

    std::shared_ptr<client::TaggingApi> tagging;
    std::shared_ptr<client::CompareApi> compare;
    std::shared_ptr<models::UserApi> users;
    std::shared_ptr<framework::SocketClient> socket;
    std::shared_ptr<framework::TrainNet> train;
    // The record browser's stores, which the comparison's parent route builds too.
    std::shared_ptr<client::ProjectStore> projects;
    // The scoring screens' store and client, and a chat manager over the unconnected socket.
    std::shared_ptr<client::ScoringApi> scoringApi;
    std::shared_ptr<client::ScoringStore> scoring;
    std::shared_ptr<client::DialogStore> dialog;
    std::shared_ptr<framework::ChatNet> chatNet;
    std::shared_ptr<chat::ChatMgr> chatMgr;
    std::unique_ptr<ToastRecorder> toasts;
};

}  // namespace testing_support
