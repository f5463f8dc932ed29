#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/latest_only.h"
#include "framework/widgets/list_placeholder.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"

class QHBoxLayout;

namespace models {
class SubjectApi;
}

namespace widgets {

class BindSubjectController;

// Picks the research project, group and optionally subject under which one hospital patient
// record is enrolled, and lists the subjects already bound to it. Every selection goes to
// `onSelect` (project, group, group name, subject or -1, subject name); the controller's
// reload keeps the selected group. A reply for an older request is dropped, as are replies
// after the panel is gone; a failed request leaves the panel as it was, but for the project
// list: without projects it shows "加载中..." while they load, the failure with "重试" when they
// could not, and "暂无项目" only for an empty answer; the subject list the same with "暂无被试"
// (empty too when there is no group to list). Data come from `api`,
// which must not be null. UI thread only.
class BindSubjectPanel : public QWidget {
    Q_OBJECT

public:
    using OnSelect =
        std::function<QCoro::Task<>(qint64 projectId, qint64 groupId, QString groupName,
                                    qint64 subjectId, QString subjectName)>;
    static constexpr qint64 pageSize = 21;

    BindSubjectPanel(std::shared_ptr<models::SubjectApi> api, qint64 clinicalId, double itemWidth,
                     OnSelect onSelect, BindSubjectController* controller,
                     QWidget* parent = nullptr);
    ~BindSubjectPanel() override;

    void refreshBindSubjects(qint64 groupId = -1, QString groupName = {});
    void autoSelectFirstGroup(qint64 groupId, QString groupName);
    void refreshSubjectPage(qint64 page, qint64 groupId);

    // Taps, as the tiles and rows report them.
    void tapProject(qint64 projectId);
    void tapGroup(const models::ResearchGroup& group);
    void tapSubject(const models::UserSubject& subject);

    QWidget* buildSubjectItem(const models::UserSubject& subject);
    QWidget* buildSubjectBind(const models::UserSubject& subject);

    qint64 selectedProjectId() const { return _selectedProjectId; }
    qint64 selectedGroupId() const { return _selectedGroupId; }
    qint64 selectedSubjectId() const { return _selectedSubjectId; }
    bool isExpanded(qint64 projectId) const { return _expanded.value(projectId); }
    const std::optional<framework::PageResult<models::UserSubject>>& subjectPage() const {
        return _subjectPage;
    }
    const QList<models::UserSubject>& boundSubjects() const { return _boundSubjects; }

private:
    void report(qint64 subjectId, const QString& subjectName);
    void loadGroups(qint64 projectId, std::function<void()> then);
    void rebuild();
    QWidget* buildProjects();
    QWidget* buildSubjects();
    QWidget* buildBound();

    qint64 _clinicalId;
    double _itemWidth;
    OnSelect _onSelect;
    QPointer<BindSubjectController> _controller;
    std::shared_ptr<models::SubjectApi> _api;

    QList<framework::UserProject> _projects;
    framework::ListPlaceholder::State _projectsState = framework::ListPlaceholder::State::loading;
    QHash<qint64, QList<models::ResearchGroup>> _groupsByProject;
    QHash<qint64, bool> _expanded;
    std::optional<framework::PageResult<models::UserSubject>> _subjectPage;
    framework::ListPlaceholder::State _subjectsState = framework::ListPlaceholder::State::loading;
    QList<models::UserSubject> _boundSubjects;
    qint64 _selectedProjectId = -1;
    qint64 _selectedGroupId = -1;
    QString _groupName;
    qint64 _selectedSubjectId = -1;

    framework::LatestOnly _projectsRequest;
    framework::LatestOnly _boundRequest;
    framework::LatestOnly _pageRequest;
    QHash<qint64, framework::LatestOnly> _groupRequests;

    QHBoxLayout* _row = nullptr;
    QWidget* _body = nullptr;
};

}  // namespace widgets
