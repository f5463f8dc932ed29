#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <optional>

#include "framework/models/lobby/nav_category.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "framework/models/user/user_project.h"

namespace models {

// The research project the user currently works in, held in memory for the screens. The subject
// screen sets it; the account's teardown clears it, so the next account starts without one.
// UI thread only.
class UserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant userProject READ userProjectValue NOTIFY userProjectChanged)
    Q_PROPERTY(bool isSimpleProject READ isSimpleProject NOTIFY userProjectChanged)
    Q_PROPERTY(bool isOpenProject READ isOpenProject NOTIFY userProjectChanged)
    Q_PROPERTY(qint64 projectId READ projectId NOTIFY userProjectChanged)
    Q_PROPERTY(bool navCategoriesIsEmpty READ navCategoriesIsEmpty CONSTANT)
    Q_PROPERTY(bool chatAvailable READ chatAvailable CONSTANT)
    Q_PROPERTY(QVariant globalData READ globalData CONSTANT)
    Q_PROPERTY(QVariant editingUser READ editingUser CONSTANT)

public:
    explicit UserStore(QObject* parent = nullptr);

    const std::optional<framework::UserProject>& userProject() const { return _userProject; }
    // Notifies once per call, also when the same project is set again.
    void setUserProject(std::optional<framework::UserProject> project);

    // True without a project, or when its totalCount is absent, 0 or less.
    bool isSimpleProject() const;
    // True only for a project whose dutyMode is present and 0.
    bool isOpenProject() const;
    // The project's id, 0 without a project.
    qint64 projectId() const;

    // Values nothing in the system fills; they stay as created.
    const QList<framework::NavCategory>& navCategories() const { return _navCategories; }
    const QList<framework::NavCategory>& mapCategories() const { return _mapCategories; }
    const QList<framework::NavContentNodeData>& avatarSkills() const { return _avatarSkills; }
    bool navCategoriesIsEmpty() const { return _navCategories.isEmpty(); }
    bool chatAvailable() const { return false; }
    QVariant globalData() const { return {}; }
    QVariant editingUser() const { return {}; }

    QString toString() const;

Q_SIGNALS:
    void userProjectChanged();

private:
    // The project as a framework::UserProject, or an invalid value without one.
    QVariant userProjectValue() const;

    std::optional<framework::UserProject> _userProject;
    QList<framework::NavCategory> _navCategories;
    QList<framework::NavCategory> _mapCategories;
    QList<framework::NavContentNodeData> _avatarSkills;
};

}  // namespace models
