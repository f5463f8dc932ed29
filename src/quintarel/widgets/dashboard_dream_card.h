#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace framework {
class CircularSpinner;
}

namespace quintarel {

class AutoDreamStore;
class MurnSettingsDialog;

// The dashboard's compact view of the account's dream consolidation: "Auto Dream" with
// "立即整理" (disabled with a spinner while a run works), the schedule switch's state, the status,
// plan and completion chips, a progress bar while running (indeterminate at 0), the store's
// message, "管理设置" (the Murn settings dialog) and the card-candidate count. Follows the store;
// hidden, taking no height, without one. UI thread.
class DashboardDreamCard : public QWidget {
    Q_OBJECT
public:
    DashboardDreamCard(std::shared_ptr<AutoDreamStore> dream,
                       std::shared_ptr<MurnSettingsDialog> settings, QWidget* parent = nullptr);

    QPushButton* startButton() const { return _start; }
    QLabel* enabledLabel() const { return _enabled; }
    QLabel* statusChip() const { return _status; }
    QLabel* planChip() const { return _plan; }
    QLabel* completedChip() const { return _completed; }
    QProgressBar* progressBar() const { return _progress; }
    QLabel* messageLabel() const { return _message; }
    QPushButton* settingsButton() const { return _settingsButton; }
    QLabel* candidatesLabel() const { return _candidates; }

private:
    void refresh();

    std::shared_ptr<AutoDreamStore> _dream;
    std::shared_ptr<MurnSettingsDialog> _settings;
    QPushButton* _start = nullptr;
    framework::CircularSpinner* _spinner = nullptr;
    QLabel* _enabled = nullptr;
    QLabel* _status = nullptr;
    QLabel* _plan = nullptr;
    QLabel* _completed = nullptr;
    QProgressBar* _progress = nullptr;
    QLabel* _message = nullptr;
    QPushButton* _settingsButton = nullptr;
    QLabel* _candidates = nullptr;
};

}  // namespace quintarel
