#pragma once

#include <QString>

namespace velmora {

// A client (patient) to whom tasks belong.
struct Client {
    qint64 id = -1;
    QString name;
    bool isActive = true;
    bool operator==(const Client&) const = default;
};

}  // namespace velmora
