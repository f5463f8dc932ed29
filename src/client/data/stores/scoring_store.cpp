#include "client/data/stores/scoring_store.h"

#include "client/data/scoring_repository.h"
#include "framework/core/json/json_text_form.h"

namespace client {

ScoringStore::ScoringStore(std::shared_ptr<ScoringRepository> repository, QObject* parent)
    : ClinicalReviewStore(parent), _repository(std::move(repository)) {}

ScoringStore::~ScoringStore() = default;

void ScoringStore::setRecordTimeStr(QString text) {
    if (_recordTimeStr == text) return;
    _recordTimeStr = std::move(text);
    Q_EMIT recordTimeStrChanged();
}

void ScoringStore::setScoreDimItemInfo(std::optional<models::ScoreDimItemInfo> item) {
    if (_scoreDimItemInfo == item) return;
    _scoreDimItemInfo = std::move(item);
    Q_EMIT scoreDimItemInfoChanged();
}

void ScoringStore::clear() {
    ClinicalReviewStore::clear();
    setRecordTimeStr({});
    setScoreDimItemInfo(std::nullopt);
}

QString ScoringStore::toString() const {
    return ClinicalReviewStore::toString() + QStringLiteral("\nrecordTimeStr: ") + _recordTimeStr +
           QStringLiteral("\nscoreDimItemInfo: ") +
           (_scoreDimItemInfo ? framework::json::textForm(_scoreDimItemInfo->toJson())
                              : QStringLiteral("null"));
}

}  // namespace client
