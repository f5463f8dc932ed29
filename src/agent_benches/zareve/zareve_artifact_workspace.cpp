#include "agent_benches/zareve/zareve_artifact_workspace.h"

#include <QSet>
#include <algorithm>

#include "agent_benches/zareve/common/zareve_bench_errors.h"

namespace agent_benches {

namespace {

// Written out and read back, so the baseline shares nothing with the draft.
Json copyJson(const Json& value) {
    return framework::json::parse(QByteArray::fromStdString(value.dump()));
}

Json memberOrNull(const Json& object, const std::string& key) {
    const auto it = object.find(key);
    return it == object.end() ? Json(nullptr) : *it;
}

}  // namespace

QString ZareveArtifactWorkspaceSnapshot::structuredJson() const {
    return QString::fromStdString(delivery.toJson().dump(2));
}

bool ZareveArtifactWorkspaceSnapshot::hasMetadataOnlyEvidence() const {
    return std::any_of(
        delivery.evidenceRefs.begin(), delivery.evidenceRefs.end(),
        [](const auto& r) { return r.availability == ZareveEvidenceAvailability::metadataOnly; });
}

QStringList zareveJsonDiffPaths(const Json& a, const Json& b, const QString& path) {
    QStringList paths;
    if (a.is_object() && b.is_object()) {
        QSet<QString> seen;
        for (auto it = a.begin(); it != a.end(); ++it) {
            seen.insert(framework::json::utf8Text(it.key()));
            paths << zareveJsonDiffPaths(
                it.value(), memberOrNull(b, it.key()),
                path + QLatin1Char('.') + framework::json::utf8Text(it.key()));
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (seen.contains(framework::json::utf8Text(it.key()))) continue;
            paths << zareveJsonDiffPaths(
                Json(nullptr), it.value(),
                path + QLatin1Char('.') + framework::json::utf8Text(it.key()));
        }
        return paths;
    }
    if (a.is_array() && b.is_array()) {
        const std::size_t longer = std::max(a.size(), b.size());
        for (std::size_t i = 0; i < longer; ++i) {
            paths << zareveJsonDiffPaths(i < a.size() ? a[i] : Json(nullptr),
                                         i < b.size() ? b[i] : Json(nullptr),
                                         path + QStringLiteral("[%1]").arg(i));
        }
        return paths;
    }
    // The kinds count: nlohmann compares 1 and 1.0 as equal numbers.
    const bool sameKind = a.type() == b.type() || (a.is_number_integer() && b.is_number_integer());
    if (sameKind && a == b) return {};
    return {path};
}

ZareveArtifactWorkspaceController::ZareveArtifactWorkspaceController(QObject* parent)
    : QObject(parent) {}

void ZareveArtifactWorkspaceController::takeBaseline() {
    _previewRevision = _editor->revision();
    _previewDigest = _editor->digest();
    _previewJson = copyJson(_editor->delivery().toJson());
    _validationErrors.clear();
}

void ZareveArtifactWorkspaceController::update(qint64 generation,
                                               std::optional<ZareveAuthoringEditor> editor,
                                               bool saved) {
    const qint64 previous = _generation;
    _editor = std::move(editor);
    _generation = generation;
    _saved = saved;
    if (!_editor) {
        _previewRevision.reset();
        _previewDigest.reset();
        _previewJson.reset();
        _validationErrors.clear();
        _saved = false;
    } else if (generation != previous || !_previewJson) {
        takeBaseline();
    }
    Q_EMIT changed();
}

bool ZareveArtifactWorkspaceController::isPreviewCurrent() const {
    return _editor && _previewRevision == _editor->revision() &&
           _previewDigest == _editor->digest() && _validationErrors.isEmpty();
}

std::optional<ZareveArtifactWorkspaceSnapshot> ZareveArtifactWorkspaceController::snapshot() const {
    if (!_editor) return std::nullopt;
    ZareveArtifactWorkspaceSnapshot s{_editor->delivery(),
                                      _editor->revision(),
                                      _editor->digest(),
                                      _saved,
                                      isPreviewCurrent(),
                                      _validationErrors,
                                      {}};
    if (_previewJson && !s.previewCurrent) {
        s.changedPaths = zareveJsonDiffPaths(*_previewJson, _editor->delivery().toJson());
    }
    return s;
}

bool ZareveArtifactWorkspaceController::revalidate() {
    if (!_editor) return false;
    try {
        ZareveAuthoringDelivery::fromJson(_editor->delivery().toJson());
    } catch (const ZareveFormatError& e) {
        _validationErrors = {e.code()};
        Q_EMIT changed();
        return false;
    } catch (const ZareveArgumentError& e) {
        _validationErrors = {e.code().isEmpty() ? QStringLiteral("草稿字段无效") : e.code()};
        Q_EMIT changed();
        return false;
    }
    takeBaseline();
    Q_EMIT changed();
    return true;
}

}  // namespace agent_benches
