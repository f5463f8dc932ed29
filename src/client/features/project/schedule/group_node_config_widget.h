#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/project/schedule/plan_editor_base.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/page_result.h"
#include "models/research/user_subject.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace models {
class SubjectApi;
}

namespace client {

class ResearchApi;

struct GroupNodeConfigInputs {
    qint64 groupId = -1;
    QString groupName;
    qint64 jsonId = -1;                  // the group's navigation id
    std::optional<qint64> endTime;       // the group's end, the last day a range may reach
    framework::NavCategory navCategory;  // the node whose resources are issued
    bool editPermission = false;         // shows the save button
    bool executePermission = false;      // shows start and restart
    std::function<void()> closeAction;   // none: the close button goes back
    QString closeLabel = QStringLiteral("关闭");
    QString closeIcon = QStringLiteral("cancel");
    int bottomPadding = 0;
};

// The push plan of one navigation node of a research group: loads the stored plan, shows the
// group's subjects and the node's resources, edits the push rule and creates, updates, starts
// or restarts the plan, reloading it after each. Every write is single-flight: its button stays
// disabled until the answer. UI thread.
class GroupNodeConfigWidget : public PlanEditorBase {
    Q_OBJECT
public:
    GroupNodeConfigWidget(GroupNodeConfigInputs inputs, std::shared_ptr<ResearchApi> researchApi,
                          std::shared_ptr<models::SubjectApi> subjectApi,
                          QWidget* parent = nullptr);
    ~GroupNodeConfigWidget() override;

    bool loading() const { return _loading; }
    // Null while loading or when not shown.
    QPushButton* saveButton() const { return _saveButton; }
    QPushButton* startButton() const { return _startButton; }
    QLabel* statusLabel() const { return _statusLabel; }
    QLabel* liveCheck() const { return _liveCheck; }
    QLabel* subjectsTitle() const { return _subjectsTitle; }

    // Loads the plan; with `showStartDialog` a stored plan then asks to be started.
    void initData(bool showStartDialog = false);

protected:
    void showEvent(QShowEvent* event) override;
    void rebuild() override;
    QAbstractButton* primaryButton() const override;
    void onCountOrIntervalEdited() override { updateLiveCheck(); }

private:
    QWidget* buildSubjects();
    QWidget* buildResources();
    QWidget* buildRange();
    QWidget* buildCompletion();
    QWidget* buildTimes();
    QWidget* buildCycle();
    QWidget* buildStart();
    QWidget* buildPush();
    QWidget* buildFooter();
    void refreshSubjectPage(qint64 page);
    void save();
    void send(framework::Json request, bool create);
    void confirmStart();
    void confirmRestart();
    void changeStatus(qint64 status, QString success, QString failure);
    void updateLiveCheck();

    GroupNodeConfigInputs _in;
    std::shared_ptr<ResearchApi> _research;
    std::shared_ptr<models::SubjectApi> _subjects;
    bool _loading = true;
    bool _started = false;
    bool _busy = false;  // a write or its confirmation is under way
    bool _subjectsOpen = false;
    bool _resourcesOpen = false;
    std::optional<framework::PageResult<models::UserSubject>> _subjectPage;
    int _subjectPageIndex = 0;
    QVBoxLayout* _root = nullptr;
    QWidget* _content = nullptr;
    QScrollArea* _scroll = nullptr;
    QPushButton* _saveButton = nullptr;
    QPushButton* _startButton = nullptr;
    QLabel* _statusLabel = nullptr;
    QLabel* _liveCheck = nullptr;
    QLabel* _subjectsTitle = nullptr;
};

}  // namespace client
