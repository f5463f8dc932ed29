#include "velmora/core/output/scenario_schema_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "velmora/core/output/output_schema_registry.h"
#include "velmora/core/utils/opt_text_form.h"

namespace velmora {

using framework::Json;

QString outputSchemaSourceName(OutputSchemaSource source) {
    switch (source) {
        case OutputSchemaSource::none:
            return QStringLiteral("none");
        case OutputSchemaSource::inline_:
            return QStringLiteral("inline");
        case OutputSchemaSource::registry:
            return QStringLiteral("registry");
        case OutputSchemaSource::file:
            return QStringLiteral("file");
        case OutputSchemaSource::unavailable:
            return QStringLiteral("unavailable");
    }
    return {};
}

namespace {

OutputSchemaResolution unavailable(const QString& id, const QString& message) {
    return {std::nullopt, OutputSchemaSource::unavailable, id, message};
}

// True when `path`, with links resolved, lies inside `root` (also resolved).
bool staysInside(const QString& root, const QString& path) {
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonical.isEmpty()) return false;
    return canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

}  // namespace

ScenarioSchemaLoader::ScenarioSchemaLoader(OutputSchemaRegistry& registry) : _registry(registry) {}

OutputSchemaResolution ScenarioSchemaLoader::resolve(
    const std::optional<Json>& inlineSchema, const std::optional<QString>& scenarioDirectory,
    const std::optional<QString>& schemaId) const {
    const QString id = schemaId.value_or(QString()).trimmed();
    if (inlineSchema && inlineSchema->is_object() && !inlineSchema->empty()) {
        return {inlineSchema, OutputSchemaSource::inline_,
                schemaId ? std::optional<QString>(id) : std::nullopt, std::nullopt};
    }
    if (id.isEmpty()) return {};
    if (auto known = _registry.lookup(id)) {
        return {std::move(known), OutputSchemaSource::registry, id, std::nullopt};
    }

    const QString directory = scenarioDirectory.value_or(QString());
    const bool hasDirectory = !directory.trimmed().isEmpty();
    const bool relative = QFileInfo(id).isRelative();
    const QString path = hasDirectory && relative ? QDir(directory).filePath(id) : id;
    if (hasDirectory && relative && staysInside(directory, path) && QFileInfo(path).isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return unavailable(id, QStringLiteral("Schema file could not be read: %1 (%2)")
                                       .arg(path, file.errorString()));
        }
        const QByteArray bytes = file.readAll();
        std::optional<Json> parsed = framework::json::tryParse(bytes);
        if (!parsed) {
            return unavailable(id, QStringLiteral("Schema file is not valid JSON: %1 (%2)")
                                       .arg(path, framework::json::parseError(bytes)));
        }
        Json schema = std::move(*parsed);
        if (!schema.is_object()) {
            return unavailable(id,
                               QStringLiteral("Schema file must contain a JSON object: ") + path);
        }
        _registry.registerSchema(id, schema);
        return {std::move(schema), OutputSchemaSource::file, id, std::nullopt};
    }

    const QDir schemas(QDir(directory).filePath(QStringLiteral("schemas")));
    if (hasDirectory && schemas.exists()) {
        QStringList names =
            schemas.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive);
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            QFile file(schemas.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = file.readAll();
            const Json schema = framework::json::tryParse(bytes).value_or(Json());
            if (!schema.is_object() || optTextForm(schema, "$id") != id) continue;
            _registry.registerSchema(id, schema);
            return {schema, OutputSchemaSource::file, id, std::nullopt};
        }
    }
    return unavailable(id, QStringLiteral("Schema not found for \"%1\" (checked registry, %2, and "
                                          "schemas/ directory)")
                               .arg(id, path));
}

}  // namespace velmora
