#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "models/hospital/ods_patient_admission.h"

class QVBoxLayout;

namespace client {

class ClinicalReviewStore;

// The side pane of the scoring and dialogue task screens: the store's task patient
// (adsPatientDetailTmp) with its summary, read-only stars, every admission with the start
// button and every discharge. A spinner while the store loads, "尚未选中" without a patient;
// rebuilt when either changes. Starting leaves the admission in the store as the record to
// work on (its sections, the shown patient, property "chiefComplaint" with the chief complaint
// as its text) and pushes the bench's route. UI thread.
class ReviewTaskPatientDetail : public QWidget {
    Q_OBJECT
public:
    ReviewTaskPatientDetail(std::shared_ptr<ClinicalReviewStore> store, QString startLabel,
                            QString benchRoute, QWidget* parent = nullptr);

    // What the start button of the admission does.
    void start(const models::OdsPatientAdmission& admission);

protected:
    // Runs first when an admission is started, for what one kind of task stores beside.
    virtual void prepare(const models::OdsPatientAdmission&) {}

private:
    void rebuild();

    std::shared_ptr<ClinicalReviewStore> _store;
    QString _startLabel;
    QString _benchRoute;
    QVBoxLayout* _body;
};

}  // namespace client
