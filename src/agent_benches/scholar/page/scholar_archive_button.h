#pragma once

#include <QCoroTask>
#include <QString>
#include <QToolButton>
#include <functional>

namespace framework {
class CircularSpinner;
}

namespace agent_benches {

class ScholarArchiveService;

// The file tree header's button that seals an archive snapshot of the project's synced batches
// after a confirmation, reports the outcome in a snack bar and then calls the after-archive
// callback. Pressable only while enabled, not sealing and with a workspace. The service must
// outlive the button's seals.
class ScholarArchiveButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kIconSize = 20;

    explicit ScholarArchiveButton(const ScholarArchiveService& service, QWidget* parent = nullptr);

    // Empty: no workspace is open.
    void setWorkspacePath(const QString& path);
    // The page enables it only while a bench runtime is attached.
    void setAttached(bool attached);
    void setAfterArchive(std::function<void()> callback) { _afterArchive = std::move(callback); }

    bool isSealing() const { return _sealing; }
    bool isActionable() const { return _attached && !_sealing && !_workspacePath.isEmpty(); }

private:
    QCoro::Task<> confirmAndSeal();
    void setSealing(bool sealing);
    void refresh();

    const ScholarArchiveService& _service;
    framework::CircularSpinner* _spinner;
    QString _workspacePath;
    std::function<void()> _afterArchive;
    bool _attached = false;
    bool _sealing = false;
};

}  // namespace agent_benches
