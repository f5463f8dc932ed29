#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The flat UI spec of a scenario and the field, action and style records that flat renderers
// and the layout-document renderer share. Readers are forgiving: a value that is not a map gives
// the record's default; only a mistyped strict flag throws JsonTypeError.

enum class ScenarioUiKind { panel, card, table, form, markdown, json, custom };
enum class ScenarioUiFieldType {
    autoType,  // "auto"
    text,
    markdown,
    code,
    json,
    number,
    boolean,
    datetime,
    date,
    list
};
enum class ScenarioUiActionStyle { primary, secondary, destructive, ghost };
enum class ScenarioUiDocumentMode { app, legacy };

QString scenarioUiKindName(ScenarioUiKind kind);
QString scenarioUiFieldTypeName(ScenarioUiFieldType type);
QString scenarioUiActionStyleName(ScenarioUiActionStyle style);
QString scenarioUiDocumentModeName(ScenarioUiDocumentMode mode);
// The kind of a lower-cased name; panel for any name that is no other kind.
ScenarioUiKind scenarioUiKindFromName(const QString& word);

struct ScenarioUiStyleSpec {
    std::optional<QString> preset;
    std::optional<QString> density;
    std::optional<QString> accent;
    QMap<QString, QString> variants;
    framework::Json metadata = framework::Json::object();

    // Reads "theme" when it is a map, else the given map itself.
    static ScenarioUiStyleSpec fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool isEmpty() const;

    bool operator==(const ScenarioUiStyleSpec&) const = default;
};

struct ScenarioUiFieldSpec {
    QString key = QStringLiteral("value");
    std::optional<QString> label;
    ScenarioUiFieldType type = ScenarioUiFieldType::autoType;
    bool required = false;
    QList<QString> requires_;
    std::optional<QString> showIf;
    std::optional<QString> enabledIf;
    std::optional<QString> placeholder;
    std::optional<QString> valuePath;  // the binding path of the value
    std::optional<QString> format;
    std::optional<qint64> maxLines;
    QList<QString> options;
    framework::Json metadata = framework::Json::object();

    static ScenarioUiFieldSpec fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const ScenarioUiFieldSpec&) const = default;
};

struct ScenarioUiActionSpec {
    QString id = QStringLiteral("action");
    QString label = QStringLiteral("Action");
    std::optional<QString> type;
    std::optional<QString> event;
    std::optional<QString> target;  // the screen or place the action leads to
    std::optional<QString> icon;
    ScenarioUiActionStyle style = ScenarioUiActionStyle::secondary;
    QList<QString> requires_;
    std::optional<QString> showIf;
    std::optional<QString> enabledIf;
    framework::Json payload = framework::Json::object();
    bool primary = false;
    bool confirmBeforeRun = false;
    std::optional<QString> confirmText;
    framework::Json metadata = framework::Json::object();

    static ScenarioUiActionSpec fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const ScenarioUiActionSpec&) const = default;
};

struct ScenarioUiSpec {
    ScenarioUiKind kind = ScenarioUiKind::panel;
    std::optional<QString> renderer;  // a custom renderer that replaces the kind's renderer
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> description;
    std::optional<QString> dataPath;
    ScenarioUiStyleSpec style;
    bool compact = false;
    bool showRawJson = false;
    QList<ScenarioUiFieldSpec> fields;
    QList<ScenarioUiActionSpec> actions;
    framework::Json layout = framework::Json::object();
    framework::Json metadata = framework::Json::object();

    static ScenarioUiSpec fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool hasCustomRenderer() const;
    // The trimmed custom renderer, else the kind's name; flat renderers are chosen by it.
    QString rendererKey() const;

    bool operator==(const ScenarioUiSpec&) const = default;
};

}  // namespace velmora
