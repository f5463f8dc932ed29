#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace framework {

class SharedPreferenceHelper;
class SocketClient;

// The training node (12): starts a training comparison. A singleton of the service locator.
class TrainNet {
public:
    TrainNet(std::shared_ptr<SocketClient> socketClient,
             std::shared_ptr<SharedPreferenceHelper> preferences);

    // Sends the training start (12110); `data` is the JSON text of the comparison's join data.
    QCoro::Task<> start(int tplId, QString data);

private:
    std::shared_ptr<SocketClient> _socketClient;
    std::shared_ptr<SharedPreferenceHelper> _preferences;
};

}  // namespace framework
