#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora_testing {

// While alive, `home` is HOME (USERPROFILE and HOMEPATH unset, XDG_DATA_HOME
// <home>/.local/share), so the application-data root
// (<home>/.local/share/velmora/internal) lies inside it; the path service's caches and the path
// resolver start fresh, the process-wide session database is closed so that the next use opens
// the one inside the home (and one home's sessions never reach another test), and the
// environment is restored on destruction.
class AppDataHome {
public:
    explicit AppDataHome(const QString& home);
    ~AppDataHome();
    AppDataHome(const AppDataHome&) = delete;
    AppDataHome& operator=(const AppDataHome&) = delete;

    // <home>/.local/share/velmora/<net>.
    QString appDataRoot() const;

private:
    QString _home;
    std::optional<QByteArray> _previousHome, _userProfile, _homePath, _homeDrive, _xdgDataHome;
    bool _wasInternal = true;
};

// Writes <folder>/<name>/SKILL.md with that name and description and `body` below the front
// matter.
void writeSkillFolder(const QString& folder, const QString& name, const QString& description,
                      const QString& body = QStringLiteral("body"));

}  // namespace velmora_testing
