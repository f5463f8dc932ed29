#include "velmora/widgets/chat_panel/session_history_sheet_detail.h"

#include "framework/core/json/json.h"
#include "models/research/user_session.h"

namespace velmora {

QString _formatSessionDate(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = time.secsTo(now);
    if (seconds < 60) return QStringLiteral("刚刚");
    if (seconds < 3600) return QString::number(seconds / 60) + QStringLiteral("分钟前");
    if (seconds < 86400) return QString::number(seconds / 3600) + QStringLiteral("小时前");
    if (seconds < 7 * 86400) return QString::number(seconds / 86400) + QStringLiteral("天前");
    const QDate date = time.toLocalTime().date();
    return QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day());
}

bool _matchesVelmicId(const models::UserSession& session, const QString& id) {
    if (session.uuid == id) return true;
    if (session.detail.isEmpty()) return false;
    const std::optional<framework::Json> detail =
        framework::json::tryParse(session.detail.toUtf8());
    if (!detail || !detail->is_object()) return false;
    const auto uuid = detail->find("uuid");
    return uuid != detail->end() && uuid->is_string() && uuid->get<QString>() == id;
}

}  // namespace velmora
