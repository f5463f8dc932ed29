#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"

namespace velmora {

using framework::Json;

namespace {

Json valueAt(const Json& map, const QString& key) {
    const auto it = map.find(key.toStdString());
    return it == map.end() ? Json() : *it;
}

}  // namespace

ScenarioRuntimeController::ScenarioRuntimeController(QObject* parent) : QObject(parent) {}

Json ScenarioRuntimeController::formValue(const QString& key) const {
    return valueAt(_formState, key);
}

Json ScenarioRuntimeController::uiValue(const QString& key) const { return valueAt(_uiState, key); }

void ScenarioRuntimeController::setFormValue(const QString& key, Json value) {
    setFormValueWithMetadata(key, std::move(value), QStringLiteral("user"));
}

void ScenarioRuntimeController::setFormValueWithMetadata(const QString& key, Json value,
                                                         const QString& source) {
    const std::string name = key.toStdString();
    _formState[name] = std::move(value);
    _formFieldMetadata[name] = Json{{"source", source}};
    Q_EMIT formValueChanged(key);
    Q_EMIT formMetadataChanged(key);
}

void ScenarioRuntimeController::setUiValue(const QString& key, Json value) {
    _uiState[key.toStdString()] = std::move(value);
    Q_EMIT uiValueChanged(key);
}

void ScenarioRuntimeController::mergeFormState(const Json& values) {
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        setFormValueWithMetadata(framework::json::utf8Text(it.key()), it.value(),
                                 QStringLiteral("initial"));
    }
}

void ScenarioRuntimeController::mergeUiState(const Json& values) {
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        setUiValue(framework::json::utf8Text(it.key()), it.value());
    }
}

void ScenarioRuntimeController::replaceFormState() {
    _formState = Json::object();
    _formFieldMetadata = Json::object();
    Q_EMIT formStateReset();
}

void ScenarioRuntimeController::replaceUiState() {
    _uiState = Json::object();
    Q_EMIT uiStateReset();
}

void ScenarioRuntimeController::clear() {
    replaceFormState();
    replaceUiState();
}

Json ScenarioRuntimeController::snapshot() const {
    Json out = Json::object();
    out["formState"] = _formState;
    out["uiState"] = _uiState;
    out["formFieldMetadata"] = _formFieldMetadata;
    return out;
}

}  // namespace velmora
