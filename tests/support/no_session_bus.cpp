#include "support/no_session_bus.h"

#include <QDBusConnection>

namespace testing_support {

std::shared_ptr<framework::Keyring> systemKeyringWithoutBus(QString service) {
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/workstation-test-bus"),
                                      QStringLiteral("workstation-test-no-bus"));
    return framework::systemKeyring(std::move(service), none);
}

}  // namespace testing_support
