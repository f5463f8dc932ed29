#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// One picture of the shown draft for the output view.
struct ZareveArtifactWorkspaceSnapshot {
    ZareveAuthoringDelivery delivery;
    qint64 revision = 0;
    QString digest;
    bool saved = false;
    bool previewCurrent = false;
    QStringList validationErrors;
    // Where the draft differs from the preview baseline ("$.resources[0].name").
    QStringList changedPaths;

    // The delivery's written form with two-space indentation.
    QString structuredJson() const;
    bool hasMetadataOnlyEvidence() const;
};

// The paths at which `b` differs from `a`; an integer and a real number of equal value differ.
QStringList zareveJsonDiffPaths(const Json& a, const Json& b, const QString& path = "$");

// The output tab's view of the draft: the editor shown, the preview baseline it was last checked
// at, and the messages of that check. UI thread only.
class ZareveArtifactWorkspaceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(qint64 generation READ generation NOTIFY changed)
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    Q_PROPERTY(bool previewCurrent READ isPreviewCurrent NOTIFY changed)
    Q_PROPERTY(QStringList validationErrors READ validationErrors NOTIFY changed)
public:
    explicit ZareveArtifactWorkspaceController(QObject* parent = nullptr);

    bool hasDraft() const { return _editor.has_value(); }
    qint64 generation() const { return _generation; }
    bool saved() const { return _saved; }
    const QStringList& validationErrors() const { return _validationErrors; }

    // Shows the editor as the draft controller holds it now; a new generation moves the
    // baseline to it.
    void update(qint64 generation, std::optional<ZareveAuthoringEditor> editor, bool saved);
    std::optional<ZareveArtifactWorkspaceSnapshot> snapshot() const;
    bool isPreviewCurrent() const;
    // Reads the draft again strictly; true when it reads, and the baseline moves to it.
    bool revalidate();

Q_SIGNALS:
    void changed();

private:
    void takeBaseline();

    std::optional<ZareveAuthoringEditor> _editor;
    qint64 _generation = 0;
    std::optional<qint64> _previewRevision;
    std::optional<QString> _previewDigest;
    std::optional<Json> _previewJson;
    QStringList _validationErrors;
    bool _saved = false;
};

}  // namespace agent_benches
