#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "models/harness/harness_suite_manifest.h"
#include "models/harness/suite_import_diff.h"
#include "velmora/widgets/harness/suite/suite_import_plan.h"

namespace models {
class HarnessApi;
}

namespace velmora::suite_import {

enum class SuiteStep { source, preview, confirm, executing, result };
enum class SuiteImportMode { localFile, manifestUrl };

// The local manifest chosen: its name, its path, and its bytes when the picker read them.
struct SuitePickedFile {
    QString name;
    QString path;
    std::optional<QByteArray> bytes;

    bool operator==(const SuitePickedFile&) const = default;
};

// What is planned (total), processed (done, failures included) and failed of one kind.
struct SuiteKindProgress {
    int done = 0;
    int failed = 0;
    int total = 0;

    bool operator==(const SuiteKindProgress&) const = default;
};

// Everything the wizard shows; nothing of it is kept after the dialog closes.
struct SuiteImportFields {
    SuiteStep step = SuiteStep::source;
    SuiteImportMode mode = SuiteImportMode::localFile;
    QString urlText;
    std::optional<SuitePickedFile> pickedFile;
    SuiteImportScope scope;
    std::optional<QString> loadingError;
    bool loadingPreview = false;
    std::optional<models::HarnessSuiteManifest> manifest;
    std::optional<models::SuiteImportDiff> diff;
    int totalOps = 0;
    int doneOps = 0;
    int failedOps = 0;
    SuiteKindProgress plugin;
    SuiteKindProgress skill;
    SuiteKindProgress scenario;
    SuiteKindProgress kb;
    SuiteKindProgress globalPolicy;
    SuiteKindProgress agentPolicy;
    QString packageImportSummary;
};

// The suite import wizard's state for one product and layer. It is shared (std::shared_ptr) by
// the dialog and the operations running on it, so a load or an import that outlives the dialog
// writes into a state nobody shows any more. UI thread only.
class SuiteImportDialogState : public QObject {
    Q_OBJECT
public:
    SuiteImportDialogState(qint64 product, QString layer, models::HarnessApi& harnessApi);

    qint64 product() const { return _product; }
    const QString& layer() const { return _layer; }
    models::HarnessApi& harnessApi() const { return _harnessApi; }

    const SuiteImportFields& fields() const { return _fields; }
    // One state update: applies `change`, then emits changed() once.
    void update(const std::function<void(SuiteImportFields&)>& change);

Q_SIGNALS:
    void changed();

private:
    const qint64 _product;
    const QString _layer;
    models::HarnessApi& _harnessApi;
    SuiteImportFields _fields;
};

}  // namespace velmora::suite_import
