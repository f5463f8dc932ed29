#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/hospital/ads_patient_info.h"
#include "models/hospital/ods_patient_admission.h"

namespace client {

class ResearchStore;

// The cards of the record browser's two lists. Each is marked selected while the research
// store shows the card's patient (by EMPI) and follows that record; "查看" calls back. Absent
// ages and genders print as "null", an absent record time as "/". UI thread.

// One patient: EMPI with its stars, diagnosis code and name, department and time, age and
// gender; "查看" calls back with the EMPI.
class PatientInfoView : public QWidget {
    Q_OBJECT
public:
    PatientInfoView(models::AdsPatientInfo info, std::shared_ptr<ResearchStore> research,
                    std::function<void(const QString&)> onOpen, QWidget* parent = nullptr);
    QPushButton* openButton() const { return _open; }
    bool isSelected() const;

private:
    void rebuild();

    models::AdsPatientInfo _info;
    std::shared_ptr<ResearchStore> _research;
    QPushButton* _open;
    std::function<void(const QString&)> _onOpen;
};

// One admission: id and EMPI with its task marks, diagnosis, chief complaint, department and
// time, age and gender; "查看" calls back with the id and the EMPI.
class AdmissionTaskView : public QWidget {
    Q_OBJECT
public:
    AdmissionTaskView(models::OdsPatientAdmission admission,
                      std::shared_ptr<ResearchStore> research,
                      std::function<void(qint64, const QString&)> onOpen,
                      QWidget* parent = nullptr);
    QPushButton* openButton() const { return _open; }
    bool isSelected() const;

private:
    void rebuild();

    models::OdsPatientAdmission _admission;
    std::shared_ptr<ResearchStore> _research;
    QPushButton* _open;
    std::function<void(qint64, const QString&)> _onOpen;
};

}  // namespace client
