#pragma once

#include <SQLiteCpp/Statement.h>

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <limits>
#include <memory>

#include "framework/data/sqlite/sqlite_statement.h"
#include "framework/platform/atomic_file.h"
#include "hardware/sqlite/db/band_rows.h"
#include "hardware/sqlite/db/health_providers.h"

namespace hardware {

// What one pass of a band kind wrote: the days of its pending rows (yyyyMMdd, ascending), the
// greatest recordTime of the days before the newest, and the greatest row id it read.
struct BandDayFiles {
    QList<int> days;
    qint64 closedUpTo = 0;
    qint64 maxIdRead = 0;

    int newestDay() const { return days.isEmpty() ? 0 : days.last(); }
};

// One band table of the health file, on the health worker like the health providers.
template <class Row>
class BandTableProvider : public HealthTableFile {
public:
    using RowType = Row;

    explicit BandTableProvider(std::shared_ptr<HealthDatabase> database, bool readOnly = false)
        : HealthTableFile(std::move(database), Row::table(), readOnly) {}

    static QString columnStrWithId() { return QLatin1String(Row::kHeader); }

    // The rows of this user and device with the status (-1: all), in the kind's order.
    QCoro::Task<QList<Row>> queryAll(qint64 deviceId, qint64 userId, qint64 reportStatus) {
        return _database->call([handle = _handle, &table = _table, deviceId, userId, reportStatus] {
            const QString where =
                reportStatus == -1 ? QStringLiteral("") : QStringLiteral(" AND reportStatus = ?");
            SQLite::Statement s(
                handle->get(table),
                QStringLiteral("SELECT * FROM %1 WHERE userId = ? AND deviceId = ?%2 %3")
                    .arg(QLatin1String(table.name), where, QLatin1String(Row::kOrder))
                    .toStdString());
            framework::sqlite_bind::bindAll(s, userId, deviceId);
            if (reportStatus != -1) framework::sqlite_bind::bindValue(s, 3, reportStatus);
            QList<Row> rows;
            const framework::SqliteRowReader reader(s);
            while (s.executeStep()) rows.append(Row::fromMap(reader.read()));
            return rows;
        });
    }

    // Sets the status of the rows of this user and device up to `recordTime`, leaving rows
    // with an id above `maxId` (written after the pass read its rows) alone.
    QCoro::Task<> updateReportStatusByRecordTime(
        qint64 userId, qint64 deviceId, qint64 recordTime, qint64 status,
        qint64 maxId = std::numeric_limits<qint64>::max()) {
        return _database->call([handle = _handle, &table = _table, userId, deviceId, recordTime,
                                status, maxId] {
            SQLite::Statement s(handle->get(table),
                                QStringLiteral("UPDATE %1 SET reportStatus = ? WHERE userId = ? "
                                               "AND deviceId = ? AND recordTime <= ? AND id <= ?")
                                    .arg(QLatin1String(table.name))
                                    .toStdString());
            framework::sqlite_bind::bindAll(s, status, userId, deviceId, recordTime, maxId);
            s.exec();
        });
    }

    // On the worker: reads the pending rows, and for every day they fall on (local date of a
    // recordTime above 0) replaces "<folder>/<kind>_<yyyyMMdd>.csv" whole with the header and
    // every row of that day, pending or not, user-only. A closed day's ".done" marker goes, so
    // its new rows are uploaded again. Throws SQLite::Exception or IoError.
    QCoro::Task<BandDayFiles> writePendingDayFiles(qint64 userId, qint64 deviceId, QString folder) {
        return _database->call([handle = _handle, &table = _table, userId, deviceId, folder] {
            SQLite::Database& db = handle->get(table);
            BandDayFiles out;
            QMap<int, QPair<qint64, qint64>> pendingDays;  // day -> its greatest time, id
            {
                SQLite::Statement s(db, QStringLiteral("SELECT id, recordTime FROM %1 WHERE "
                                                       "userId = ? AND deviceId = ? AND "
                                                       "reportStatus = 0")
                                            .arg(QLatin1String(table.name))
                                            .toStdString());
                framework::sqlite_bind::bindAll(s, userId, deviceId);
                // Rows come mostly in time order: the last day's bounds answer most of them.
                qint64 dayFrom = 0;
                qint64 dayTo = 0;
                int day = 0;
                while (s.executeStep()) {
                    const qint64 id = s.getColumn(0).getInt64();
                    const qint64 time = s.getColumn(1).getInt64();
                    out.maxIdRead = std::max(out.maxIdRead, id);
                    if (time <= 0) continue;
                    if (time < dayFrom || time >= dayTo) {
                        const QDate date = QDateTime::fromMSecsSinceEpoch(time).date();
                        day = date.toString(QStringLiteral("yyyyMMdd")).toInt();
                        dayFrom = date.startOfDay().toMSecsSinceEpoch();
                        dayTo = date.addDays(1).startOfDay().toMSecsSinceEpoch();
                    }
                    auto& bounds = pendingDays[day];
                    bounds.first = std::max(bounds.first, time);
                }
            }
            out.days = pendingDays.keys();
            if (out.days.isEmpty()) return out;
            for (const int day : out.days) {
                if (day != out.newestDay()) {
                    out.closedUpTo = std::max(out.closedUpTo, pendingDays[day].first);
                }
                const QDate date =
                    QDate::fromString(QString::number(day), QStringLiteral("yyyyMMdd"));
                const qint64 from = date.startOfDay().toMSecsSinceEpoch();
                const qint64 to = date.addDays(1).startOfDay().toMSecsSinceEpoch();
                SQLite::Statement s(db,
                                    QStringLiteral("SELECT * FROM %1 WHERE userId = ? AND "
                                                   "deviceId = ? AND recordTime >= ? AND "
                                                   "recordTime < ? %2")
                                        .arg(QLatin1String(table.name), QLatin1String(Row::kOrder))
                                        .toStdString());
                framework::sqlite_bind::bindAll(s, userId, deviceId, from, to);
                QString text = QLatin1String(Row::kHeader) + u'\n';
                const framework::SqliteRowReader reader(s);
                while (s.executeStep()) {
                    text += Row::fromMap(reader.read()).toCsvString();
                    text += u'\n';
                }
                const QString file = QDir(folder).filePath(
                    QStringLiteral("%1_%2.csv").arg(device_data_type::code(Row::kKind)).arg(day));
                framework::writeFileAtomically(file, text.toUtf8(),
                                               framework::FileAccess::UserOnly);
                if (day != out.newestDay()) QFile::remove(file + QStringLiteral(".done"));
            }
            return out;
        });
    }
};

class Dwd2318PPGProvider : public BandTableProvider<Dwd2318PPG> {
public:
    using BandTableProvider::BandTableProvider;
};

class Dwd2318EDAProvider : public BandTableProvider<Dwd2318EDA> {
public:
    using BandTableProvider::BandTableProvider;
};

class Dwd2318ACCProvider : public BandTableProvider<Dwd2318ACC> {
public:
    using BandTableProvider::BandTableProvider;
};

class Dwd2318ActivityIntensityProvider : public BandTableProvider<Dwd2318ActivityIntensity> {
public:
    using BandTableProvider::BandTableProvider;
};

}  // namespace hardware
