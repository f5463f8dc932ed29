#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "models/hospital/ods_patient_admission.h"
#include "models/hospital/ods_patient_diagnosis.h"

class QPushButton;

namespace client {

class TaskBoardApi;

// One diagnosis of an admission: code and name in the diagnosis's colour, its day and type, and
// "评分任务" and "话轮任务", which create a scoring or a dialogue task of the admission, named
// after the diagnosis, in the task group selected at the moment of the click (`taskGroupId`;
// the toast "请先选择分组" when none is selected, id 0 or below) and then run `onCreated`. A
// diagnosis without a code, name or type shows "null", "" and "" in their place. UI thread.
class AdmissionDiagnosisCard : public QWidget {
    Q_OBJECT
public:
    AdmissionDiagnosisCard(models::OdsPatientAdmission admission,
                           models::OdsPatientDiagnosis diagnosis,
                           std::function<qint64()> taskGroupId, std::shared_ptr<TaskBoardApi> api,
                           std::function<void()> onCreated, QWidget* parent = nullptr);

    QPushButton* scoringButton() const { return _scoring; }
    QPushButton* dialogueButton() const { return _dialogue; }

private:
    void create(qint64 type);

    models::OdsPatientAdmission _admission;
    models::OdsPatientDiagnosis _diagnosis;
    std::function<qint64()> _taskGroupId;
    std::shared_ptr<TaskBoardApi> _api;
    std::function<void()> _onCreated;
    QPushButton* _scoring;
    QPushButton* _dialogue;
};

}  // namespace client
