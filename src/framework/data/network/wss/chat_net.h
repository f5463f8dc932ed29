#pragma once

#include <QCoroTask>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace framework {

class SharedPreferenceHelper;
class SocketClient;

// The chat node (11): enters, drives and leaves the server-driven chat rooms of questionnaires
// and card conversations, and keeps a joined room alive. A singleton of the service locator;
// make it with std::make_shared (a join after a reconnect finds it through a weak reference).
class ChatNet : public std::enable_shared_from_this<ChatNet> {
public:
    static constexpr std::chrono::milliseconds kRoomHeartbeatInterval{30000};

    ChatNet(std::shared_ptr<SocketClient> socketClient,
            std::shared_ptr<SharedPreferenceHelper> preferences,
            std::chrono::milliseconds roomHeartbeatInterval = kRoomHeartbeatInterval);
    ChatNet(const ChatNet&) = delete;
    ChatNet& operator=(const ChatNet&) = delete;

    // Enters a room (11110) and starts the room heartbeat. `data` is the JSON text of the
    // conversation's join data. While the connection is closed it reconnects first and joins
    // once the new connection is verified; while pushed out it only toasts.
    QCoro::Task<> join(int tableType, int tplId, QString data, int modeType,
                       std::optional<QString> taskId, int productLine = 0);
    QCoro::Task<> userAction(QString type, QString text, QString data, int nodeId, int chatId = -1);
    QCoro::Task<> resetCursor(int nodeId, int chatId);
    QCoro::Task<> flowAction(QString type, QString text, QString data);
    // Leaves the room (11190) and stops the room heartbeat.
    QCoro::Task<> leave();

    bool roomHeartbeatRunning() const { return _roomHeartbeat.isActive(); }

private:
    std::shared_ptr<SocketClient> _socketClient;
    std::shared_ptr<SharedPreferenceHelper> _preferences;
    QTimer _roomHeartbeat;
};

}  // namespace framework
