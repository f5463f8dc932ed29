#pragma once

#include <QDateTime>
#include <QString>

namespace models {
struct UserSession;
}

namespace velmora {

// The relative date of a session's time: "刚刚" under a minute (also in the future), whole
// minutes "分钟前" under an hour, whole hours "小时前" under a day, whole days "天前" under a week,
// else "<month>/<day>" in local time, without year or leading zeros.
QString _formatSessionDate(const QDateTime& time, const QDateTime& now);

// Whether a server session belongs to the local session `id`: by its uuid, else by the "uuid"
// of its detail JSON object. An empty, malformed or non-object detail does not match.
bool _matchesVelmicId(const models::UserSession& session, const QString& id);

}  // namespace velmora
