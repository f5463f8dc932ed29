#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/hospital/ads_patient_info.h"
#include "models/hospital/ods_patient_admission.h"

class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace framework {
class Paginator;
}

namespace client {

class DataflowFilter;
class ResearchApi;
class ResearchStore;

// The record browser's list: the tab "住院病历" (admissions, 20 a page, with a keyword, "搜索"
// and "随机50条") and the tab "所有病人" (patients by the stored search, under the filter).
// Starts with page 1 of both and opens the first admission. Opening a record raises the
// store's loading flag, loads the patient's detail into the store and clears the flag again,
// also when the load fails (the shown patient then stays); only the newest opening is applied.
// Failed page loads keep the page shown. UI thread.
class RecordPatientTable : public QWidget {
    Q_OBJECT
public:
    RecordPatientTable(std::shared_ptr<ResearchStore> research, std::shared_ptr<ResearchApi> api,
                       QWidget* parent = nullptr);

    // Page n (from 1) of the patients with the stored search, 20 a page.
    void queryPatientPage(qint64 page);
    void queryAdmissionPage(qint64 page);
    void randomAdmissions();
    void open(const QString& empi, qint64 admissionId);

    QTabBar* tabs() const { return _tabs; }
    QLineEdit* admissionKeyword() const { return _keyword; }
    DataflowFilter* filter() const { return _filter; }
    framework::Paginator* admissionPager() const { return _admissionPager; }
    framework::Paginator* patientPager() const { return _patientPager; }
    const std::optional<framework::PageResult<models::AdsPatientInfo>>& patients() const {
        return _patients;
    }
    const std::optional<framework::PageResult<models::OdsPatientAdmission>>& admissions() const {
        return _admissions;
    }
    // Which of "暂无病历"/"暂无病人" (0) or the grid (1) each tab shows.
    int admissionView() const;
    int patientView() const;

private:
    void showAdmissions();
    void showPatients();

    std::shared_ptr<ResearchStore> _research;
    std::shared_ptr<ResearchApi> _api;
    std::optional<framework::PageResult<models::AdsPatientInfo>> _patients;
    std::optional<framework::PageResult<models::OdsPatientAdmission>> _admissions;
    quint64 _opening = 0;
    QTabBar* _tabs;
    QLineEdit* _keyword;
    DataflowFilter* _filter;
    QStackedWidget* _admissionStack;
    QScrollArea* _admissionGrid;
    framework::Paginator* _admissionPager;
    QStackedWidget* _patientStack;
    QScrollArea* _patientGrid;
    framework::Paginator* _patientPager;
};

}  // namespace client
