#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/sqlite/local_database.h"
#include "framework/data/sqlite/local_res.h"

namespace framework {

// Local resource files waiting for upload in "res_v1.db" (table res_v1).
class LocalResProvider {
public:
    static constexpr auto kFileName = "res_v1.db";

    explicit LocalResProvider(QString directory = {});

    QCoro::Task<> open();

    // Stores every field but the id. An empty title becomes "本地资源" in the row and in `item`;
    // an absent field fails with SQLite's NOT NULL constraint error.
    void insertItem(LocalRes& item);
    // Newest date first.
    QList<LocalRes> listAll();
    void updateStatusByDate(qint64 date, qint64 objectId, int status);
    void updateStatusByDataId(qint64 dataId, qint64 objectId, int status);

private:
    LocalDatabase _db;
};

}  // namespace framework
