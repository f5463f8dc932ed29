#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/hospital/ods_patient_admission.h"

class QLineEdit;
class QPushButton;

namespace framework {
class DataGrid;
class Paginator;
}  // namespace framework

namespace client {

class ClinicalReviewStore;
class ResearchApi;

// The admissions that hold an open task of one kind (scoring or dialogue), 20 a page in a data
// grid (ID, EMPI, 科室, 诊断, 主诉, 记录时间), with a keyword field and "搜索". Choosing a row
// sets the store's task to the row's first task board of the kind (-1 when it has none), raises
// the loading flag, loads the patient's detail into adsPatientDetailTmp and clears the flag
// again, also when the load fails (the shown patient then stays); only the newest choice is
// applied. A failed page load keeps the page shown. UI thread.
class ReviewTaskTable : public QWidget {
    Q_OBJECT
public:
    enum class Kind { scoring, dialogue };

    ReviewTaskTable(Kind kind, std::shared_ptr<ClinicalReviewStore> store,
                    std::shared_ptr<ResearchApi> api, QWidget* parent = nullptr);

    // Page n (from 1) under the typed keyword.
    void queryPage(qint64 page);
    // Chooses the row of the shown page, as a click on it does.
    void choose(int row);

    // The task board of the kind on an admission: 2 for dialogue, anything but 2 and 3 for
    // scoring; -1 when the admission has none.
    static qint64 taskOf(const models::OdsPatientAdmission& admission, Kind kind);

    QLineEdit* keyword() const { return _keyword; }
    QPushButton* searchButton() const { return _search; }
    framework::DataGrid* grid() const { return _grid; }
    framework::Paginator* pager() const { return _pager; }
    const std::optional<framework::PageResult<models::OdsPatientAdmission>>& page() const {
        return _page;
    }

private:
    void show();

    Kind _kind;
    std::shared_ptr<ClinicalReviewStore> _store;
    std::shared_ptr<ResearchApi> _api;
    std::optional<framework::PageResult<models::OdsPatientAdmission>> _page;
    quint64 _choosing = 0;
    QLineEdit* _keyword;
    QPushButton* _search;
    framework::DataGrid* _grid;
    framework::Paginator* _pager;
};

}  // namespace client
