#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace client {

class DataTypeTabSection;
class EnrollmentTimeFilterBar;
class ExportActionButtons;
class ExportConfigPanel;
class ExportController;
class ExportProgressSection;
class ExportStore;
class ProjectGroupSelector;
class SubjectListCard;

// "科研项目数据导出": choose a project, a group, subjects (with an enrolment window), data items
// and the export configuration, preview a snapshot and export. The lists load side by side
// ("加载数据失败: …" when one fails), then the given project and group are chosen. Built once; at
// widths of 900 and more the selection column and the configuration column stand side by side,
// below that in one column. The sections showing the controller refresh after each handler ends and
// when a background load ends; the store's sections follow the store. An account without the export
// right sees "无导出权限" instead. "刷新" forgets the chosen project, group and subjects and loads
// the lists again; "重置" asks first, then resets the controller and the store. Everything it loads
// and sends goes through `controller`. UI thread.
class ExportConfigScreen : public QWidget {
    Q_OBJECT
public:
    ExportConfigScreen(std::shared_ptr<ExportController> controller,
                       std::optional<qint64> projectId = std::nullopt,
                       std::optional<qint64> groupId = std::nullopt, QWidget* parent = nullptr);
    ~ExportConfigScreen() override;

    ExportController& controller() const { return *_controller; }
    bool isSingleColumn() const { return _singleColumn; }
    ProjectGroupSelector* projectGroupSelector() const { return _selector; }
    SubjectListCard* subjectListCard() const { return _subjects; }
    EnrollmentTimeFilterBar* enrolmentBar() const { return _enrolment; }
    DataTypeTabSection* dataTypeSection() const { return _dataTypes; }
    ExportConfigPanel* configPanel() const { return _config; }
    ExportActionButtons* actionButtons() const { return _actions; }
    ExportProgressSection* progressSection() const { return _progress; }
    QPushButton* resetButton() const { return _reset; }
    QPushButton* refreshButton() const { return _reload; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // The next subject page; after a failure the next try waits for the controller's back-off,
    // and scrolling asks nothing meanwhile.
    void loadMoreSubjects();
    // Runs a controller load bound to this page, then refreshes; a failure is shown as a toast.
    void run(QCoro::Task<> task, const QString& what);
    void loadInitialData(std::optional<qint64> projectId, std::optional<qint64> groupId);
    void openPreview();
    // "重置配置": only "确定" resets the controller and the store and empties the three search
    // fields; "取消" or closing the question changes nothing.
    void askReset();

    std::shared_ptr<ExportController> _controller;
    ExportStore& _store;
    QBoxLayout* _columns = nullptr;
    bool _singleColumn = false;
    bool _subjectRetryPending = false;
    ProjectGroupSelector* _selector = nullptr;
    SubjectListCard* _subjects = nullptr;
    EnrollmentTimeFilterBar* _enrolment = nullptr;
    DataTypeTabSection* _dataTypes = nullptr;
    ExportConfigPanel* _config = nullptr;
    ExportActionButtons* _actions = nullptr;
    ExportProgressSection* _progress = nullptr;
    QPushButton* _reload = nullptr;
    QPushButton* _reset = nullptr;
    // The project and group the page was opened for; "刷新" chooses them again.
    std::optional<qint64> _projectId;
    std::optional<qint64> _groupId;
};

}  // namespace client
