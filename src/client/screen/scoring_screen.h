#pragma once

#include <QWidget>
#include <memory>

namespace client {

class ResearchApi;
class ScoringStore;
class ScoringTaskPatientDetail;
class ScoringTaskTable;

// "/scoring", "病历评分": the admissions with a scoring task on the left, the chosen patient
// ("病历详情") on the right. Holds nothing itself: what it shows lives in the scoring store and
// is shown again when the screen is opened again. UI thread.
class ScoringScreen : public QWidget {
    Q_OBJECT
public:
    ScoringScreen(std::shared_ptr<ScoringStore> store, std::shared_ptr<ResearchApi> api,
                  QWidget* parent = nullptr);

    ScoringTaskTable* table() const { return _table; }
    ScoringTaskPatientDetail* detail() const { return _detail; }

private:
    ScoringTaskTable* _table;
    ScoringTaskPatientDetail* _detail;
};

}  // namespace client
