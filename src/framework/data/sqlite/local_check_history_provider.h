#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/sqlite/local_database.h"

namespace framework {

// "check_history_v1.db" (table check_history_v1): created at start-up, not otherwise used yet.
class LocalCheckHistoryProvider {
public:
    static constexpr auto kFileName = "check_history_v1.db";

    explicit LocalCheckHistoryProvider(QString directory = {});

    // Completes with the file's full path.
    QCoro::Task<QString> open();

private:
    LocalDatabase _db;
};

}  // namespace framework
