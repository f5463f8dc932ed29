#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// In this order; the stored name is the value's name.
enum class MurnActivityType {
    homeConversation,
    clientConversation,
    velmicTaskCompleted,
    dailyReport,
    roundsReminder,
    userAnnotation,
    knowledgeCard
};

QString murnActivityTypeName(MurnActivityType type);
// The label of the markdown entry ("对话", "客户对话", …).
QString murnActivityTypeLabel(MurnActivityType type);

struct MurnActivityTypeExtension {
    // "patientConversation" gives clientConversation; a stored name its type; anything else
    // homeConversation.
    static MurnActivityType fromDbValue(const QString& value);
};

// The optional values of a new activity.
struct MurnActivityOptions {
    std::optional<qint64> id;  // by default the next locally generated id
    std::optional<QString> targetMurnId;
    std::optional<QDateTime> timestamp;  // by default now
    std::optional<QString> relatedEntityId;
    framework::Json metadata = framework::Json::object();
};

// One recorded event of a Murn.
class MurnActivity {
public:
    MurnActivity(MurnActivityType type, QString content, bool triggerMemoryUpdate,
                 MurnActivityOptions options = {});

    // The current time in microseconds, but strictly above every id this process gave out
    // before, so two activities of one microsecond keep both rows.
    static qint64 nextLocalId();
    // 64-bit FNV-1a over the UTF-16 code units with the top bit cleared after each
    // multiplication; 0 becomes a fresh id.
    static qint64 stableIdHash(const QString& text);

    qint64 id;
    std::optional<QString> targetMurnId;
    MurnActivityType type;
    QDateTime timestamp;
    QString content;
    std::optional<QString> relatedEntityId;
    bool triggerMemoryUpdate;
    framework::Json metadata;  // an object

    struct Changes {
        std::optional<QString> content;
        std::optional<QString> targetMurnId;
    };
    MurnActivity copyWith(const Changes& changes) const;

    // The murn_activities row for the Murn id text given.
    framework::Json toDbMap(const QString& murnId) const;
    // Throws framework::JsonTypeError when type, content or created_at is missing, or a column
    // holds a value of another kind.
    static MurnActivity fromDbRow(const framework::Json& row);
    // "### HH:mm · <label>", a blank line, the content, the related id when present, a blank
    // line; every line ends with a line feed.
    QString toMarkdownEntry() const;
    // "MurnActivity(id: …, type: …, at: …)"
    QString toString() const;

    bool operator==(const MurnActivity&) const = default;
};

}  // namespace models
