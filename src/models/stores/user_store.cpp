#include "models/stores/user_store.h"

#include "framework/core/json/json.h"

namespace models {

UserStore::UserStore(QObject* parent) : QObject(parent) {}

void UserStore::setUserProject(std::optional<framework::UserProject> project) {
    _userProject = std::move(project);
    Q_EMIT userProjectChanged();
}

bool UserStore::isSimpleProject() const {
    return !_userProject || _userProject->totalCount.value_or(0) <= 0;
}

bool UserStore::isOpenProject() const { return _userProject && _userProject->dutyMode == 0; }

qint64 UserStore::projectId() const { return _userProject ? _userProject->id : 0; }

QVariant UserStore::userProjectValue() const {
    return _userProject ? QVariant::fromValue(*_userProject) : QVariant();
}

QString UserStore::toString() const {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    const auto list = [](qsizetype n) {
        return n == 0 ? QStringLiteral("[]") : QStringLiteral("[%1 items]").arg(n);
    };
    const QString project =
        _userProject ? framework::json::dump(_userProject->toJson()) : QStringLiteral("null");
    return QStringLiteral("globalData: null,\nuserProject: ") + project +
           QStringLiteral(",\neditingUser: null,\nnavCategories: ") + list(_navCategories.size()) +
           QStringLiteral(",\nmapCategories: ") + list(_mapCategories.size()) +
           QStringLiteral(",\navatarSkills: ") + list(_avatarSkills.size()) +
           QStringLiteral(",\nisSimpleProject: ") + flag(isSimpleProject()) +
           QStringLiteral(",\nchatAvailable: ") + flag(chatAvailable()) +
           QStringLiteral(",\nnavCategoriesIsEmpty: ") + flag(navCategoriesIsEmpty()) +
           QStringLiteral("\n    ");
}

}  // namespace models
