#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "framework/models/chat/chat_config.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/data_grid/data_grid_state_manager.h"
#include "framework/platform/worker_thread.h"
#include "framework/widgets/dialogs.h"
#include "models/report/user_report.h"
#include "models/research/research_group.h"
#include "models/user/user_quiz.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"
#include "widgets/date/picker/date_range.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
class FilePicker;
class PageAppBar;
class SharedPreferenceHelper;
}  // namespace framework

namespace models {
class DeviceApi;
class ItemConfigApi;
class SubjectApi;
}  // namespace models

namespace widgets {
class DateRangeField;
}

namespace client {

class ProjectStore;
class ResearchApi;
class ResearchStore;
class UserDataController;
class UserDataGridView;
class UserDataHistory;

// The data screen, titled with the edition's word for a subject and "数据": a project ("项目：")
// and a group ("分组：") picked in the app bar, the default ones of the preferences first;
// "缓存" opens the local cached data and, for accounts with the export right, "高级导出" the
// export page with the project and group. Five tabs: the group's questionnaire results, form
// entries and reports, 12 a page as cards whose chevron opens the record's subject on the
// detail page's tab 1, 2 or 3 (a record of no enrolled subject toasts "无法查看未入组数据"
// instead), the tenant's object-storage files ("原始数据") and "数据导出": a table type
// ("问卷" or "表单"), a configuration of that type, a date range stepped by the arrows or picked
// in the range popup, "刷新" and, with the export right, "导出(n)" over a grid of the
// configuration's results in the range. Every answer carries a request number and only the
// newest one of its kind is shown; a failed request is reported by the API layer and keeps
// what is shown. The grid export builds its workbook on a worker thread. Takes its clients,
// stores, preferences and file picker in `Services`. UI thread.
class UserDataScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ResearchApi> research;
        std::shared_ptr<models::ItemConfigApi> itemConfig;
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ResearchStore> researchStore;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<framework::SharedPreferenceHelper> prefs;
        std::shared_ptr<models::DeviceApi> devices;
        // Asks where the grid's workbook and the raw files go.
        std::shared_ptr<framework::FilePicker> picker;
        // Fetches the subject a card opens.
        std::shared_ptr<models::SubjectApi> subjects;
    };
    // The tabs of the three histories, in order.
    enum HistoryTab { kQuizHistory = 0, kSummaryHistory = 1, kReportHistory = 2 };
    static constexpr qint64 kHistoryPageSize = 12;
    using PickerItem = QPair<QString, QString>;  // value, label
    static const QStringList& tabNames();

    // Opens on tab `pageIndex` counted from 1 ("/dashboard/userdata/1" is "问卷结果", "/2"
    // "表单录入"); 0, the sidebar's "/data", opens the first tab too.
    UserDataScreen(int pageIndex, Services services, QWidget* parent = nullptr);
    static int tabOf(int pageIndex);
    ~UserDataScreen() override;

    qint64 projectId() const { return _projectId; }
    qint64 groupId() const { return _groupId; }
    int tableType() const { return _tableType; }
    QString chatConfigId() const { return _chatConfigId; }
    const QList<PickerItem>& chatConfigItems() const { return _chatConfigItems; }
    const widgets::DateRange& currentRange() const { return _currentRange; }
    const std::optional<widgets::DateRange>& pickedRange() const { return _pickedRange; }
    const std::optional<models::UserQuizDetail>& quizDetail() const { return _quizDetail; }
    const QList<models::UserSummary>& userSummaries() const { return _userSummaries; }
    const std::optional<framework::PageResult<models::UserQuizSimple>>& quizPage() const {
        return _quizPage;
    }
    const std::optional<framework::PageResult<models::UserSummarySimple>>& summaryPage() const {
        return _summaryPage;
    }
    const std::optional<framework::PageResult<models::UserReport>>& reportPage() const {
        return _reportPage;
    }
    const std::optional<framework::DataGridStateManager>& stateManager() const {
        return _stateManager;
    }
    // The rows of the grid behind the handle; 0 without one.
    int exportDataCount() const;
    UserDataController* controller() const { return _controller; }

    framework::PageAppBar* appBar() const { return _appBar; }
    QComboBox* projectPicker() const { return _projectPicker; }
    QComboBox* groupPicker() const { return _groupPicker; }
    QPushButton* advancedExportButton() const { return _advanced; }
    QTabBar* tabBar() const { return _tabs; }
    QComboBox* tableTypePicker() const { return _typePicker; }
    QComboBox* configPicker() const { return _configPicker; }
    QToolButton* backButton() const { return _back; }
    QToolButton* forwardButton() const { return _forward; }
    widgets::DateRangeField* rangeField() const { return _rangeField; }
    QPushButton* refreshButton() const { return _refresh; }
    // Null for an account without the export right.
    QPushButton* exportButton() const { return _export; }
    // The grid of the "数据导出" tab; null before the first answer.
    UserDataGridView* table() const { return _table; }
    // The history of tab 0 to 2 (HistoryTab).
    UserDataHistory* history(int tab) const { return _histories.value(tab); }
    // Null while the export dialog is closed.
    framework::CommonAlertDialog* exportDialog() const { return _exportDialog; }

    void selectTab(int index);
    void selectProject(qint64 projectId);
    void selectGroup(qint64 groupId);
    void selectTableType(int tableType);
    void selectConfig(const QString& id);
    void queryDataByGroup();
    // Fetches page `page` (from 1) of the history of `tab` for the selected group; the answer
    // replaces that history's page unless a newer fetch of it was made.
    void fetchHistoryPage(int tab, qint64 page);
    void queryData();
    void refreshChatConfigs(int tableType);
    // The range popup's buttons.
    void confirmPickedRange();
    void cancelPickedRange();
    void setPickedRange(std::optional<widgets::DateRange> range);
    // "导出(n)": "数据不足" without a grid, else the dialog "导出数据".
    void openExport();
    // Builds the grid's workbook with the completion threshold and saves it where the user
    // chooses.
    void exportGrid(int threshold);

private:
    QWidget* buildAppBar();
    void updateTitle();
    // "高级导出": the export configuration page for the chosen project and group, or a toast
    // naming what is not chosen yet.
    void openAdvancedExport();
    QWidget* buildAllHistory();
    QWidget* datePickerBuilder(QWidget* context);
    void initScreen();
    void applyInit(qint64 defaultProject, qint64 defaultGroup);
    void fillGroups(qint64 preferredGroup);
    void fillPicker(QComboBox* picker, const QList<PickerItem>& items, const QString& value);
    void showHistory(int tab);
    // Opens the subject `id` on tab `detailTab` of the subject page; toasts without one.
    void openSubject(std::optional<qint64> id, int detailTab);
    void showGrid();
    void updateExportButton();
    void saveWorkbook(std::optional<QByteArray> bytes, QString suggested);

    Services _s;
    UserDataController* _controller;
    qint64 _projectId = -1;
    std::optional<framework::UserProject> _selectedProject;
    QList<PickerItem> _projectItems;
    qint64 _groupId = -1;
    QList<models::ResearchGroup> _groups;
    std::optional<models::ResearchGroup> _selectedGroup;
    QList<PickerItem> _groupItems;
    std::optional<framework::PageResult<models::UserQuizSimple>> _quizPage;
    std::optional<framework::PageResult<models::UserSummarySimple>> _summaryPage;
    std::optional<framework::PageResult<models::UserReport>> _reportPage;
    int _tableType = 7;
    QList<framework::ChatConfig> _chatConfigs;
    QString _chatConfigId = QStringLiteral("0");
    QList<PickerItem> _chatConfigItems;
    widgets::DateRange _currentRange;
    std::optional<widgets::DateRange> _pickedRange;
    std::optional<models::UserQuizDetail> _quizDetail;
    QList<models::UserSummary> _userSummaries;
    QString _refreshKey;
    std::optional<framework::DataGridStateManager> _stateManager;
    // Request numbers: only the newest answer of each kind is applied.
    std::array<quint64, 3> _historyRequests{};
    quint64 _dataRequest = 0;
    quint64 _configRequest = 0;

    framework::PageAppBar* _appBar = nullptr;
    QComboBox* _projectPicker;
    QComboBox* _groupPicker;
    QPushButton* _advanced = nullptr;
    QTabBar* _tabs;
    QStackedWidget* _views;
    QList<UserDataHistory*> _histories;
    QVBoxLayout* _rawSlot = nullptr;
    QComboBox* _typePicker = nullptr;
    QComboBox* _configPicker = nullptr;
    QToolButton* _back = nullptr;
    QToolButton* _forward = nullptr;
    widgets::DateRangeField* _rangeField = nullptr;
    QPushButton* _refresh = nullptr;
    QPushButton* _export = nullptr;
    QVBoxLayout* _gridSlot = nullptr;
    UserDataGridView* _table = nullptr;
    // Cleared by Qt when the dialog goes, also while this screen is itself being destroyed.
    QPointer<framework::CommonAlertDialog> _exportDialog;
    framework::WorkerThread _worker{QStringLiteral("grid-export")};
};

}  // namespace client
