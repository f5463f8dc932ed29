#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace framework {

// Frames JSON texts for the gateway's nodes and writes them to the one gateway connection
// (NetworkModule). A singleton of the service locator.
class SocketClient {
public:
    // Node IP of a frame whose caller gives none.
    static constexpr int kDefaultNodeIp = 1;

    // Opens the gateway connection unless one is in use.
    void connect();
    // Frames `text` for the node and command and sends it; a command for a node other than the
    // gate waits for the connection's verify. While the connection is closed the frame is
    // dropped with a warning. A send that fails asks the shell to reconnect
    // ("reconnected", with onConnected as its callback) and rethrows.
    void sendText(int node, std::optional<int> nodeIp, int cmd, const QString& text);
    // Sends the last frame again.
    void onConnected();

    // The bytes of the last frame sent.
    const QByteArray& lastBody() const { return _lastBody; }

private:
    QByteArray _lastBody;
};

}  // namespace framework
