#pragma once

#include <memory>

namespace framework {
class AppApi;
class ChatNet;
class DocumentScanner;
class FilePicker;
class Vibration;
}  // namespace framework

namespace models {
class UserApi;
}

namespace chat {

class ChatMgr;

// What a card view hands to every card it builds. `chatMgr` must not be null; a null user
// client leaves results and report edits unsaved, and a card without the file client (the
// drawing of a report), chat connection, vibration, scanner or file picker goes without what
// needs it.
struct CardServices {
    std::shared_ptr<ChatMgr> chatMgr;
    std::shared_ptr<models::UserApi> userApi;
    std::shared_ptr<framework::AppApi> appApi;
    std::shared_ptr<framework::ChatNet> chatNet;
    std::shared_ptr<framework::Vibration> vibration;
    std::shared_ptr<framework::DocumentScanner> scanner;
    std::shared_ptr<framework::FilePicker> picker;
};

}  // namespace chat
