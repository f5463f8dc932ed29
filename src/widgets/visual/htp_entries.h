#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "models/nodes/category_item_data.h"

namespace widgets {

// The basic information entries of a drawing test: `kvs` read as a JSON array of entry objects.
// Absent or empty text gives none; any other failure gives none too and writes "发生错误 " and
// the reason to the debug log.
QList<models::CategoryItemData> decodeHtpEntries(const std::optional<QString>& kvs);

// An entry is shown when its text is not empty, its value is present and its key is neither
// empty nor "none".
bool isShownHtpEntry(const models::CategoryItemData& entry);

// A drawing decoded from outside bytes, refused (a null image) when it would need more than
// 64 MiB. Runs on any thread.
QImage decodeHtpPicture(const QByteArray& bytes);
// The same on a pool thread; completes on the caller's thread.
QCoro::Task<QImage> decodeHtpPictureOffThread(QByteArray bytes);

}  // namespace widgets
