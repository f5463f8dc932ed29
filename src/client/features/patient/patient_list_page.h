#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "client/features/patient/patient_services.h"
#include "framework/models/page_result.h"
#include "models/clinical/user_profile.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QStackedWidget;

namespace framework {
class DataGrid;
class Paginator;
}  // namespace framework

namespace models {
struct OraPatientProfile;
}

namespace client {

class PatientTable;

// What the inpatient and outpatient lists share: the app bar with its title, its filters and
// "刷新", the body (a progress indicator while loading, "暂无患者" when the page is empty, else the
// table and below it the page-number bar and the page-size menu "10/页" … "100/页"), the paging
// state, and the clinician's own patients (scope "0": `ProfileApi::queryMyPatient` with clinicalId
// −1 and doctorId −1, shown in a read-only grid of 姓名, 性别, 年龄, 索引号, 病案号 and 医生,
// without "详情"). A query carries a number: only the reply of the latest one is applied. A failed
// query clears the indicator and leaves the shown page as it was. The filters are the scope menu (a
// ward or a department; "0" hides the option menu), the option menu (a status or a time window),
// the keyword field and its search button; choosing in a menu, the search button, "刷新" or a page
// size queries page 1, typing queries nothing. UI thread.
class PatientListPage : public QWidget {
    Q_OBJECT
public:
    enum class Body { Loading, Empty, Content };
    static const QList<int>& pageSizes();

    // Makes `page` the current page and queries it with the present filters.
    void queryMyPatient(int page);
    void searchPatients() { queryMyPatient(1); }

    bool isLoading() const { return _loading; }
    // False while the hospital page holds an entry; else whether the own-patients page, when
    // present, is empty; else true.
    bool isEmpty() const;
    // From the hospital page, else the own-patients page, at least 1; 0 with neither.
    int totalPages() const;
    int currentPage() const { return _currentPage; }
    int pageSize() const { return _pageSize; }
    Body body() const;
    bool showsPager() const;

    QComboBox* scopeMenu() const { return _scopeMenu; }
    QComboBox* optionMenu() const { return _optionMenu; }
    QLineEdit* keywordField() const { return _keyword; }
    QString scope() const { return _scope; }
    QString option() const { return _option; }

    framework::Paginator* paginator() const { return _paginator; }
    QComboBox* pageSizeMenu() const { return _pageSizeMenu; }
    framework::DataGrid* ownPatientsGrid() const { return _ownGrid; }
    const std::optional<framework::PageResult<models::UserProfile>>& ownPatientsPage() const {
        return _ownPage;
    }

protected:
    // A hospital page as the list received it; `apply` shows its entries in the table.
    struct HospitalReply {
        framework::PageInfo page;
        bool hasEntries = false;
        std::function<void()> apply;
    };

    // How a list names its filters: the object names of its menus, the scope menu's entry for
    // every ward or department (value "-1", chosen at first), the options (text and value; the
    // first is chosen) and the keyword field's placeholder.
    struct Filters {
        QString scopeName;
        QString allScopesText;
        QString optionName;
        QList<std::pair<QString, QString>> options;
        QString keywordHint;
    };

    // `services.profiles` answers the own-patients queries.
    PatientListPage(QString title, PatientTable* table, const Filters& filters,
                    const PatientServices& services, QWidget* parent);

    PatientTable* patientTable() const { return _table; }
    const std::shared_ptr<widgets::HospitalApi>& hospitalApi() const { return _api; }
    const std::shared_ptr<models::HospitalStore>& hospitalStore() const { return _store; }
    bool ownPatientsMode() const { return _scope == QLatin1String("0"); }
    // Choose the first entry of a menu, as if a user had, without a query.
    void chooseFirstScope();
    void chooseFirstOption();
    // The hospital store takes the profile, then "/patients/detail" opens.
    void openProfile(const models::OraPatientProfile& profile);
    virtual QCoro::Task<HospitalReply> queryHospital(int page, int size) = 0;
    // The own patients answered: the hospital entries go.
    virtual void clearHospital() = 0;
    void rebuild();

private:
    static QList<QStringList> ownRows(const QList<models::UserProfile>& profiles);

    std::shared_ptr<widgets::HospitalApi> _api;
    std::shared_ptr<models::HospitalStore> _store;
    std::shared_ptr<models::ProfileApi> _profiles;
    PatientTable* _table;
    QComboBox* _scopeMenu;
    QComboBox* _optionMenu;
    QLineEdit* _keyword;
    QString _scope = QStringLiteral("-1");
    QString _option;
    QStackedWidget* _body;
    QWidget* _content;
    framework::DataGrid* _ownGrid;
    QWidget* _pager;
    framework::Paginator* _paginator;
    QComboBox* _pageSizeMenu;
    bool _loading = false;
    int _currentPage = 1;
    int _pageSize = 20;
    quint64 _generation = 0;
    std::optional<framework::PageInfo> _hospitalPage;
    bool _hospitalHasEntries = false;
    std::optional<framework::PageResult<models::UserProfile>> _ownPage;
};

}  // namespace client
