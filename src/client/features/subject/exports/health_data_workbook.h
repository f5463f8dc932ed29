#pragma once

#include <QByteArray>
#include <QString>

#include "models/devices/dwd_device_records.h"

namespace client {

struct HealthWorkbookOptions {
    QString deviceName;
    QString subjectNum = QStringLiteral("-");
    QString subjectName = QStringLiteral("-");
};

// The xlsx bytes of the "健康数据" sheet: 32 headers, then one row per local minute in which a
// record of the merged detail falls, oldest first (the total-step list is not exported). A later
// record of one list and minute overwrites the earlier; each piece of a sleep record's stages is
// the minute that many minutes after its start (pieces that are no integer are skipped but keep
// their place; the first piece also carries the night's times and scores). Zeros are written as
// empty cells, "设备备注" and "设备MAC" are always empty, texts are never formulas. Rows stream to
// the writer, so memory stays flat for a month of minutes. Pure, any thread; throws
// framework::WorkbookError for a sheet limit or a writer failure.
QByteArray buildHealthDataWorkbook(const models::DeviceMergeDetailData& detail,
                                   const HealthWorkbookOptions& options);

// "深睡" for 1, "浅睡" for 2, "快速眼动" for 3, "清醒" for any other code.
QString exportSleepStageName(qint64 code);

}  // namespace client
