#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "client/data/stores/clinical_review_store.h"
#include "models/scoring/score_dim_items_info.h"

namespace client {

class ScoringRepository;

// The scoring screens' shared state: the review state, the scored record's time and the item
// last chosen on the bench. The scoring task table writes the task, the loading flag and the
// task panel's patient; the bench and the screen the rest. UI thread.
class ScoringStore : public ClinicalReviewStore {
    Q_OBJECT
    Q_PROPERTY(
        QString recordTimeStr READ recordTimeStr WRITE setRecordTimeStr NOTIFY recordTimeStrChanged)
    Q_PROPERTY(std::optional<models::ScoreDimItemInfo> scoreDimItemInfo READ scoreDimItemInfo WRITE
                   setScoreDimItemInfo NOTIFY scoreDimItemInfoChanged)

public:
    explicit ScoringStore(std::shared_ptr<ScoringRepository> repository, QObject* parent = nullptr);
    ~ScoringStore() override;

    ScoringRepository& repository() const { return *_repository; }

    const QString& recordTimeStr() const { return _recordTimeStr; }
    void setRecordTimeStr(QString text);
    const std::optional<models::ScoreDimItemInfo>& scoreDimItemInfo() const {
        return _scoreDimItemInfo;
    }
    void setScoreDimItemInfo(std::optional<models::ScoreDimItemInfo> item);

    void clear() override;
    QString toString() const override;

Q_SIGNALS:
    void recordTimeStrChanged();
    void scoreDimItemInfoChanged();

private:
    std::shared_ptr<ScoringRepository> _repository;
    QString _recordTimeStr;
    std::optional<models::ScoreDimItemInfo> _scoreDimItemInfo;
};

}  // namespace client
