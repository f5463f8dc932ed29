#pragma once

#include <QByteArray>
#include <QList>

namespace hardware {

// One upload request of health rows: its body and the ids of the rows in it.
struct HealthUploadPiece {
    QByteArray body;
    QList<qint64> ids;
};

}  // namespace hardware
