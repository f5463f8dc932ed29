#pragma once

#include <QObject>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The live state of a scenario app on screen: the form values by field key, the UI values by key
// (the layout renderer keeps the current screen under "screen") and, for each form key set
// through this controller, its metadata {"source": "user" | "initial" | <given>}. Values are
// copied in and out. Each single write notifies its key, even when the value is unchanged; the
// views coalesce. Owned by the page or bench runtime that shows the scenario; views hold it
// without owning it. UI thread only.
class ScenarioRuntimeController : public QObject {
    Q_OBJECT
public:
    explicit ScenarioRuntimeController(QObject* parent = nullptr);

    // Null when the key is not set.
    framework::Json formValue(const QString& key) const;
    framework::Json uiValue(const QString& key) const;

    // Source "user".
    void setFormValue(const QString& key, framework::Json value);
    void setFormValueWithMetadata(const QString& key, framework::Json value, const QString& source);
    void setUiValue(const QString& key, framework::Json value);
    // Every entry of a map, in its order, as a form value with source "initial".
    void mergeFormState(const framework::Json& values);
    // Every entry of a map, in its order, as a UI value.
    void mergeUiState(const framework::Json& values);
    // Empties the form state and the field metadata.
    void replaceFormState();
    void replaceUiState();
    // Empties all three.
    void clear();

    framework::Json snapshotFormState() const { return _formState; }
    framework::Json snapshotUiState() const { return _uiState; }
    framework::Json formFieldMetadata() const { return _formFieldMetadata; }
    // {"formState", "uiState", "formFieldMetadata"}, in this order.
    framework::Json snapshot() const;

Q_SIGNALS:
    void formValueChanged(const QString& key);
    void uiValueChanged(const QString& key);
    void formMetadataChanged(const QString& key);
    // The form state (with its metadata) or the UI state was emptied.
    void formStateReset();
    void uiStateReset();

private:
    framework::Json _formState = framework::Json::object();
    framework::Json _uiState = framework::Json::object();
    framework::Json _formFieldMetadata = framework::Json::object();
};

}  // namespace velmora
