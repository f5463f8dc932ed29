#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "research/models/research_group.h"

class QComboBox;

namespace framework {
class AuthStore;
}

namespace client {

class AdsPatientDetail;
class ProjectStore;
class RecordPatientTable;
class ResearchApi;
class ResearchStore;
class TaskBoardApi;

// "/records", "患者病历": the default task group menu in the app bar, the record list on the
// left and the shown patient ("病历详情") on the right. The groups load once (500 ms after
// they arrive when they had to be loaded); the last group flagged selected, else the first,
// becomes the project store's selected group. UI thread.
class RecordScreen : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<TaskBoardApi> taskBoards;
    };

    explicit RecordScreen(Services services, QWidget* parent = nullptr);

    QComboBox* groupMenu() const { return _groups; }
    RecordPatientTable* table() const { return _table; }
    AdsPatientDetail* detail() const { return _detail; }

private:
    void refreshGroups(const QList<research::ResearchGroup>& groups);
    void showSelectedGroup();

    Services _services;
    QComboBox* _groups;
    RecordPatientTable* _table;
    AdsPatientDetail* _detail;
};

}  // namespace client
