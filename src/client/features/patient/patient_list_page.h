#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/clinical/user_profile.h"

class QComboBox;
class QHBoxLayout;
class QStackedWidget;

namespace framework {
class DataGrid;
class Paginator;
}  // namespace framework

namespace models {
class ProfileApi;
}

namespace client {

class PatientTable;

// What the inpatient and outpatient lists share: the app bar with its title and "刷新", the
// body (a progress indicator while loading, "暂无患者" when the page is empty, else the table and
// below it the page-number bar and the page-size menu "10/页" … "100/页"), the paging state, and
// the clinician's own patients (ward or department "0": `ProfileApi::queryMyPatient` with
// clinicalId −1 and doctorId −1, shown in a read-only grid of 姓名, 性别, 年龄, 索引号, 病案号 and
// 医生, without "详情"). A query carries a number: only the reply of the latest one is applied.
// A failed query clears the indicator and leaves the shown page as it was. UI thread.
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

    // `profiles` answers the own-patients queries.
    PatientListPage(QString title, PatientTable* table,
                    std::shared_ptr<models::ProfileApi> profiles, QWidget* parent);

    PatientTable* patientTable() const { return _table; }
    // Where a list adds its filters, before "刷新".
    QHBoxLayout* actions() const { return _actions; }
    virtual bool ownPatientsMode() const = 0;
    virtual QCoro::Task<HospitalReply> queryHospital(int page, int size) = 0;
    // The own patients answered: the hospital entries go.
    virtual void clearHospital() = 0;
    void rebuild();

private:
    static QList<QStringList> ownRows(const QList<models::UserProfile>& profiles);

    std::shared_ptr<models::ProfileApi> _profiles;
    PatientTable* _table;
    QHBoxLayout* _actions;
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
