#include "velmora/core/scenario/models/scenario_ui_document_cache.h"

#include <QCryptographicHash>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/scenario_logging.h"

namespace velmora {

ScenarioUiDocumentCache::ScenarioUiDocumentCache(qsizetype capacity) : _capacity(capacity) {}

std::shared_ptr<const ScenarioUiDocument> ScenarioUiDocumentCache::decode(
    const QString& messageId, const framework::Json& ui) {
    // The id, then a digest of the compact text: the id alone would miss an edited answer.
    const QByteArray key =
        messageId.toUtf8() + '\n' +
        QCryptographicHash::hash(framework::json::dumpUtf8(ui), QCryptographicHash::Sha1);
    if (const auto found = _documents.constFind(key); found != _documents.constEnd()) {
        _recent.removeOne(key);
        _recent.append(key);
        return *found;
    }
    std::shared_ptr<const ScenarioUiDocument> document;
    try {
        document = std::make_shared<const ScenarioUiDocument>(ScenarioUiDocument::fromJson(ui));
    } catch (const framework::JsonFormatError& e) {
        qCWarning(lcVelmoraScenario) << "Scenario UI document refused (non-fatal):" << e.what();
    }
    if (_documents.size() >= _capacity && !_recent.isEmpty())
        _documents.remove(_recent.takeFirst());
    _documents.insert(key, document);
    _recent.append(key);
    return document;
}

}  // namespace velmora
