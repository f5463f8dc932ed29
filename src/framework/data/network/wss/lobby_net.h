#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace framework {

class SharedPreferenceHelper;
class SocketClient;

// The lobby node (3): the speech-recognition session of a voice input. Each request carries the
// session id and the stored token; the results come back as lobby frames of command 3151
// ({"type": 3151, "id", "isStop", "recentContent", "tempContent"}) on "onSocketMsg_3". A task
// completes once its frame is handed to the socket. A singleton of the service locator; UI
// thread.
class LobbyNet {
public:
    LobbyNet(std::shared_ptr<SocketClient> socketClient,
             std::shared_ptr<SharedPreferenceHelper> preferences);

    // 3150 {"id", "token"}.
    QCoro::Task<> startAsr(QString id);
    // 3152 {"id", "audio": Base64 of 16-bit, 16 kHz, mono PCM, "token"}.
    QCoro::Task<> sendAsrFrame(QString id, QString audioBase64);
    // 3153 {"id", "token"}.
    QCoro::Task<> endAsr(QString id);

private:
    QCoro::Task<> send(int cmd, QString id, std::optional<QString> audio);

    std::shared_ptr<SocketClient> _socketClient;
    std::shared_ptr<SharedPreferenceHelper> _preferences;
};

}  // namespace framework
