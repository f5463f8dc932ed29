#include "velmora/core/session/session.h"

#include <QRegularExpression>
#include <QUuid>

#include "framework/core/clock.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

Session Session::create(const std::optional<QString>& title) {
    Session session;
    session.id = _generateId();
    session.createdAt = framework::Clock::now();
    session.updatedAt = framework::Clock::now();
    session.title =
        title.value_or(QStringLiteral("New Session - ") + toLocalDateTimeText(session.createdAt));
    return session;
}

void Session::addMessage(const SessionMessage& message) {
    messages.append(message);
    updatedAt = framework::Clock::now();
}

void Session::updateSummary() {
    SessionSummary counts;
    counts.messageCount = messages.size();
    for (const SessionMessage& m : messages) {
        if (m.role == QLatin1String("user")) ++counts.userMessageCount;
        if (m.role == QLatin1String("assistant")) ++counts.assistantMessageCount;
        if (m.role == QLatin1String("tool")) ++counts.toolUseCount;
    }
    summary = counts;
}

Session Session::fork() const {
    Session copy = *this;
    copy.title = _getForkedTitle(title);
    for (SessionMessage& m : copy.messages) m.id = _generateId();
    copy.id = _generateId();
    copy.createdAt = framework::Clock::now();
    copy.updatedAt = framework::Clock::now();
    copy.parentId = id;
    copy.isArchived = false;
    copy.summary.reset();
    return copy;
}

Json Session::toJson() const {
    Json list = Json::array();
    for (const SessionMessage& m : messages) list.push_back(m.toJson());
    return Json{{"id", id},
                {"title", title},
                {"createdAt", toIsoLocal(createdAt)},
                {"updatedAt", toIsoLocal(updatedAt)},
                {"parentId", json::orNull(parentId)},
                {"messages", std::move(list)},
                {"isArchived", isArchived},
                {"summary", json::orNull(summary)},
                {"product", product},
                {"twinId", twinId},
                {"userId", userId},
                {"workspacePath", json::orNull(workspacePath)},
                {"currentAgentId", json::orNull(currentAgentId)},
                {"currentModelId", json::orNull(currentModelId)},
                {"sandboxConfig", json::orNull(sandboxConfig)},
                {"toolExecutionHistory", toolExecutionHistory},
                {"toolCallHistory", toolCallHistory}};
}

QString Session::toString() const {
    return QStringLiteral("Session(id: %1, title: %2, messages: %3)")
        .arg(id, title, QString::number(messages.size()));
}

QString Session::_generateId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString Session::_getForkedTitle(const QString& title) {
    static const QRegularExpression forked(QStringLiteral("^(.+) \\(fork #(\\d+)\\)\\z"));
    const auto match = forked.match(title);
    bool ok = false;
    const qint64 number = match.hasMatch() ? match.captured(2).toLongLong(&ok) : 0;
    if (!ok) return title + QStringLiteral(" (fork #1)");
    return match.captured(1) + QStringLiteral(" (fork #") + QString::number(number + 1) +
           QLatin1Char(')');
}

}  // namespace velmora
