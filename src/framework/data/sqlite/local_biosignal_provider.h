#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "framework/data/sqlite/local_biosignal.h"
#include "framework/data/sqlite/local_database.h"

namespace framework {

// Biosignal acquisition sessions in "local_biosignal_v2.db" (table biosignal_v2).
class LocalBiosignalProvider {
public:
    static constexpr auto kFileName = "local_biosignal_v2.db";

    explicit LocalBiosignalProvider(QString directory = {});

    QCoro::Task<> open();

    // Stores a session with status 1; an empty title is stored as "本地监测数据".
    void insert(const QString& uuid, qint64 twinId, qint64 dataId, const QString& code,
                const QString& path, const QString& title, const QString& merchant, qint64 date);
    // Stores every row with status 1 in one transaction (the recordings scan); the row's id and
    // status are ignored. Throws SQLite::Exception and then stores none.
    void insertAll(const QList<LocalBiosignal>& rows);
    std::optional<LocalBiosignal> queryByPath(const QString& path);
    std::optional<LocalBiosignal> queryByUuid(const QString& uuid);
    // Newest date first.
    QList<LocalBiosignal> listAll();
    // Does nothing for an empty uuid.
    void updateStatusByUuid(const QString& uuid, int status);
    void deleteById(qint64 id);

private:
    void insertRow(const QString& uuid, qint64 twinId, qint64 dataId, const QString& code,
                   const QString& path, const QString& title, const QString& merchant, qint64 date);

    LocalDatabase _db;
};

}  // namespace framework
