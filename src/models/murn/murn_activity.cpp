#include "models/murn/murn_activity.h"

#include <QDateTime>
#include <array>
#include <atomic>
#include <cmath>

namespace models {

namespace {

using framework::Json;
using framework::JsonTypeError;

struct ActivityTypeInfo {
    const char16_t* name;
    const char16_t* label;
};
constexpr std::array<ActivityTypeInfo, 7> kActivityTypes = {{
    {u"homeConversation", u"对话"},
    {u"clientConversation", u"客户对话"},
    {u"velmicTaskCompleted", u"任务完成"},
    {u"dailyReport", u"日报"},
    {u"roundsReminder", u"查房提醒"},
    {u"userAnnotation", u"手动标注"},
    {u"knowledgeCard", u"知识卡片"},
}};

std::atomic<qint64> lastActivityId{0};

qint64 nowMicros() { return QDateTime::currentMSecsSinceEpoch() * 1000; }

JsonTypeError activityColumnError(const char* column, const char* expected, const Json* found) {
    return JsonTypeError(column, std::string("expected ") + expected + ", found " +
                                     (found ? found->type_name() : "absent"));
}

const Json* column(const Json& row, const char* key) {
    auto it = row.find(key);
    return (it == row.end() || it->is_null()) ? nullptr : &*it;
}

QString requiredText(const Json& row, const char* key) {
    const Json* v = column(row, key);
    if (!v || !v->is_string()) throw activityColumnError(key, "string", v);
    return framework::json::utf8Text(v->get<std::string>());
}

std::optional<QString> optionalColumnText(const Json& row, const char* key) {
    const Json* v = column(row, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw activityColumnError(key, "string", v);
    return framework::json::utf8Text(v->get<std::string>());
}

qint64 activityIdOf(const Json& row) {
    const Json* v = column(row, "id");
    if (v && v->is_number_integer() && !v->is_number_unsigned()) return v->get<qint64>();
    if (v && v->is_number_float()) {
        const double whole = std::trunc(v->get<double>());
        if (std::isfinite(whole) && std::fabs(whole) < 9.2e18) return static_cast<qint64>(whole);
    }
    const QString text = !v               ? QString()
                         : v->is_string() ? framework::json::utf8Text(v->get<std::string>())
                                          : QString::fromStdString(v->dump());
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok);
    if (ok) return parsed;
    if (text.isEmpty()) return MurnActivity::nextLocalId();
    return MurnActivity::stableIdHash(text);
}

}  // namespace

QString murnActivityTypeName(MurnActivityType type) {
    return QString::fromUtf16(kActivityTypes[size_t(type)].name);
}

QString murnActivityTypeLabel(MurnActivityType type) {
    return QString::fromUtf16(kActivityTypes[size_t(type)].label);
}

MurnActivityType MurnActivityTypeExtension::fromDbValue(const QString& value) {
    if (value == u"patientConversation") return MurnActivityType::clientConversation;
    for (size_t i = 0; i < kActivityTypes.size(); ++i) {
        if (value == QStringView(kActivityTypes[i].name)) return MurnActivityType(i);
    }
    return MurnActivityType::homeConversation;
}

qint64 MurnActivity::nextLocalId() {
    const qint64 now = nowMicros();
    qint64 last = lastActivityId.load();
    qint64 next = 0;
    do {
        next = std::max(now, last + 1);
    } while (!lastActivityId.compare_exchange_weak(last, next));
    return next;
}

qint64 MurnActivity::stableIdHash(const QString& text) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 0x100000001b3ULL;
        hash &= 0x7fffffffffffffffULL;
    }
    return hash == 0 ? nextLocalId() : qint64(hash);
}

MurnActivity::MurnActivity(MurnActivityType type, QString content, bool triggerMemoryUpdate,
                           MurnActivityOptions options)
    : id(options.id ? *options.id : nextLocalId()),
      targetMurnId(std::move(options.targetMurnId)),
      type(type),
      timestamp(options.timestamp ? *options.timestamp : QDateTime::currentDateTime()),
      content(std::move(content)),
      relatedEntityId(std::move(options.relatedEntityId)),
      triggerMemoryUpdate(triggerMemoryUpdate),
      metadata(options.metadata.is_object() ? std::move(options.metadata) : Json::object()) {}

MurnActivity MurnActivity::copyWith(const Changes& changes) const {
    MurnActivity copy = *this;
    if (changes.content) copy.content = *changes.content;
    if (changes.targetMurnId) copy.targetMurnId = changes.targetMurnId;
    return copy;
}

Json MurnActivity::toDbMap(const QString& murnId) const {
    return Json{{"id", id},
                {"murn_id", murnId},
                {"type", murnActivityTypeName(type)},
                {"content", content},
                {"related_entity_id", relatedEntityId ? Json(*relatedEntityId) : Json()},
                {"trigger_memory_update", triggerMemoryUpdate ? 1 : 0},
                {"created_at", timestamp.toMSecsSinceEpoch()},
                {"metadata", metadata.empty() ? Json() : Json(metadata.dump())}};
}

MurnActivity MurnActivity::fromDbRow(const Json& row) {
    if (!row.is_object()) throw JsonTypeError("<row>", "expected map");
    const qint64 id = activityIdOf(row);
    const std::optional<QString> murnId = optionalColumnText(row, "murn_id");
    const MurnActivityType type = MurnActivityTypeExtension::fromDbValue(requiredText(row, "type"));
    const Json* createdAt = column(row, "created_at");
    if (!createdAt || !createdAt->is_number_integer()) {
        throw activityColumnError("created_at", "integer", createdAt);
    }
    const QString content = requiredText(row, "content");
    const std::optional<QString> related = optionalColumnText(row, "related_entity_id");
    const Json* trigger = column(row, "trigger_memory_update");
    if (trigger && !trigger->is_number_integer()) {
        throw activityColumnError("trigger_memory_update", "integer", trigger);
    }
    Json metadata = Json::object();
    if (const std::optional<QString> text = optionalColumnText(row, "metadata");
        text && !text->isEmpty()) {
        if (auto decoded = framework::json::tryParse(text->toUtf8());
            decoded && decoded->is_object()) {
            metadata = std::move(*decoded);
        }
    }
    return MurnActivity(type, content, trigger && trigger->get<qint64>() == 1,
                        {.id = id,
                         .targetMurnId = murnId,
                         .timestamp = QDateTime::fromMSecsSinceEpoch(createdAt->get<qint64>()),
                         .relatedEntityId = related,
                         .metadata = std::move(metadata)});
}

QString MurnActivity::toMarkdownEntry() const {
    QString entry = QStringLiteral("### ") +
                    timestamp.toLocalTime().toString(QStringLiteral("HH:mm")) +
                    QStringLiteral(" · ") + murnActivityTypeLabel(type) + QStringLiteral("\n\n") +
                    content + u'\n';
    if (relatedEntityId) entry += QStringLiteral("\n> 关联: ") + *relatedEntityId + u'\n';
    return entry + u'\n';
}

QString MurnActivity::toString() const {
    return QStringLiteral("MurnActivity(id: %1, type: %2, at: %3)")
        .arg(id)
        .arg(murnActivityTypeName(type), timestamp.toString(Qt::ISODateWithMs));
}

}  // namespace models
