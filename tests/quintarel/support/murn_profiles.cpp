#include "quintarel/support/murn_profiles.h"

#include <QDateTime>

namespace quintarel_testing {

namespace {

const QDateTime kPast = QDateTime(QDate(2025, 1, 2), QTime(8, 0));

}  // namespace

models::MurnProfile customMurn(qint64 id, const QString& dir) {
    models::MurnProfile p;
    p.id = id;
    p.userId = QStringLiteral("7");
    p.name = QStringLiteral("助理") + QString::number(id);
    p.type = models::MurnType::custom;
    p.dir = dir;
    p.createdAt = kPast;
    p.lastActiveAt = kPast;
    return p;
}

models::MurnProfile defaultMurn(qint64 id) {
    models::MurnProfile p = customMurn(id, QStringLiteral("default"));
    p.type = models::MurnType::defaultPrivate;
    return p;
}

}  // namespace quintarel_testing
