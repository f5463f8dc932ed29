#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/constants/res_icons.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_workspace_summary.h"
#include "quintarel/models/user_level.h"

namespace framework {
class PreferenceStore;
}

namespace quintarel {

class MurnCloudApi;
class MurnDirectoryService;
class MurnRepository;

// The values of a Murn the create dialog asks for.
struct NewMurnRequest {
    QString name;
    QString dir;
    framework::ResIcons::Entry icon = framework::ResIcons::person;
    std::optional<QString> description;
    QList<QString> domains;
    qint64 product = 1;
    qint64 language = 1;
    qint64 color = 1;
    qint64 extWs = 0;
};

// The signed-in account's personal agents (Murns): their profiles in list order, the active
// one, each one's workspace figures, the onboarding flag and the user level. It is the one
// place the active Murn changes (activeMurnIdChanged, which the initializer follows). The
// actions never throw: initialize, createMurn and deleteMurn put "<message>：<error>" into
// errorMessage, the others log. Persists nothing itself.
//
// Owned by a std::shared_ptr: a running action keeps the store alive. Actions interleave at
// their awaits. UI thread.
class MurnStore : public QObject, public std::enable_shared_from_this<MurnStore> {
    Q_OBJECT
    Q_PROPERTY(QList<models::MurnProfile> murns READ murns NOTIFY murnsChanged)
    Q_PROPERTY(std::optional<qint64> activeMurnId READ activeMurnId NOTIFY activeMurnIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSwitching READ isSwitching NOTIFY isSwitchingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY needsOnboardingChanged)
    Q_PROPERTY(
        std::optional<models::MurnProfile> activeMurn READ activeMurn NOTIFY activeMurnChanged)
    Q_PROPERTY(std::optional<models::MurnWorkspaceSummary> activeMurnSummary READ activeMurnSummary
                   NOTIFY activeMurnSummaryChanged)

public:
    // `preferences` holds the user level; without one the level stays the default.
    MurnStore(std::shared_ptr<MurnDirectoryService> directory,
              std::shared_ptr<MurnRepository> repository,
              std::shared_ptr<framework::PreferenceStore> preferences, QObject* parent = nullptr);

    const QList<models::MurnProfile>& murns() const { return _murns; }
    std::optional<qint64> activeMurnId() const { return _activeMurnId; }
    bool isLoading() const { return _isLoading; }
    bool isSwitching() const { return _isSwitching; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    const QMap<qint64, models::MurnWorkspaceSummary>& workspaceSummaries() const {
        return _workspaceSummaries;
    }
    bool needsOnboarding() const { return _needsOnboarding; }
    const UserLevel& userLevel() const { return _userLevel; }

    std::optional<models::MurnProfile> activeMurn() const;
    // The first defaultPrivate profile that is active, else the first defaultPrivate one.
    std::optional<models::MurnProfile> defaultMurn() const;
    QList<models::MurnProfile> customMurns() const;
    std::optional<models::MurnWorkspaceSummary> activeMurnSummary() const;
    std::optional<QString> activeMurnWorkspacePath() const;
    std::optional<QString> activeMurnMemoryPath() const;
    std::optional<models::MurnProfile> findMurn(qint64 id) const;

    // Replaces the list, activates the default Murn when none is active, starts every
    // summary load and loads the user level.
    QCoro::Task<> initialize(QList<models::MurnProfile> profiles);
    // Saves a custom profile and its default configuration on the server and creates its
    // directories; the server's profile is appended, not activated. None on failure (an unsafe
    // directory name included).
    QCoro::Task<std::optional<models::MurnProfile>> createMurn(QString accountId,
                                                               std::shared_ptr<MurnCloudApi> cloud,
                                                               NewMurnRequest request);
    // Removes a custom Murn from the list (switching to the default first when it is active);
    // false for the default Murn and for an unknown id. The server and the disk keep it.
    QCoro::Task<bool> deleteMurn(qint64 id);
    QCoro::Task<> switchMurn(qint64 id);
    QCoro::Task<> refreshSummary(qint64 murnId);
    // Stores the activity (for its murnId, else the active Murn), appends its daily-log entry
    // and counts it in the cached summary; a repeated id, or no such Murn, changes nothing. A
    // write that fails propagates.
    QCoro::Task<> storeActivity(models::MurnActivity activity);
    // storeActivity, with a failure logged instead.
    QCoro::Task<> depositActivity(models::MurnActivity activity);
    QCoro::Task<> recordSession();
    QCoro::Task<> loadUserLevel();

    // Adds or replaces the profile by id; activates it when nothing is active and it is the
    // default Murn or the only one.
    void upsertMurnProfile(const models::MurnProfile& profile);
    void setNeedsOnboarding();

    QString toString() const;

Q_SIGNALS:
    void murnsChanged();
    void activeMurnIdChanged();
    void isLoadingChanged();
    void isSwitchingChanged();
    void errorMessageChanged();
    void workspaceSummariesChanged();
    void needsOnboardingChanged();
    void userLevelChanged();
    void activeMurnChanged();
    void activeMurnSummaryChanged();
    // A Murn left the list through deleteMurn.
    void murnDeleted(qint64 id);

private:
    QCoro::Task<> _loadSummaryFor(qint64 id, QString dirName);
    void _updateProfileLastActive(qint64 id);
    void setMurns(QList<models::MurnProfile> murns);
    void setActiveMurnId(std::optional<qint64> id);
    void setIsLoading(bool value);
    void setIsSwitching(bool value);
    void setErrorMessage(std::optional<QString> message);
    void setSummary(qint64 id, const models::MurnWorkspaceSummary& summary);
    void removeSummary(qint64 id);
    void setUserLevel(const UserLevel& level);

    std::shared_ptr<MurnDirectoryService> _directory;
    std::shared_ptr<MurnRepository> _repository;
    std::shared_ptr<framework::PreferenceStore> _preferences;
    QList<models::MurnProfile> _murns;
    std::optional<qint64> _activeMurnId;
    bool _isLoading = false;
    bool _isSwitching = false;
    std::optional<QString> _errorMessage;
    QMap<qint64, models::MurnWorkspaceSummary> _workspaceSummaries;
    QHash<qint64, quint64> _summaryLoads;
    bool _needsOnboarding = false;
    UserLevel _userLevel = UserLevel::defaults();
};

}  // namespace quintarel
