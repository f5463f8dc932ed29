#include "hardware/sqlite/db/health_database.h"

#include "framework/data/sqlite/sqlite_database.h"

namespace hardware {

HealthDatabase::HealthDatabase(QString directory) : _directory(std::move(directory)) {}

HealthDatabase::~HealthDatabase() { _worker.stop(); }

QString HealthDatabase::pathOf(const QString& fileName) const {
    const QString directory = _directory.isEmpty() ? framework::getDirectory() : _directory;
    return directory + u'/' + fileName;
}

}  // namespace hardware
