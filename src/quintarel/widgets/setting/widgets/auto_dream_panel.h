#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QTime>
#include <QWidget>
#include <memory>

class QScrollArea;

namespace quintarel {

class AutoDreamStore;
class MurnStore;

// The dream tab of the Murn settings dialog: the state of the account's dream consolidation,
// its schedule switch and trigger times, a dream on demand and the cloud push and restore. Either
// store may be null; without the dream store only the title shows. The column is rebuilt
// whenever a value it shows changes; a control that held the keyboard's focus holds it again in
// the new column (the one at its place when it is gone). A control that its own action disables
// for a while gets the focus back when the action has ended. A failed action shows a toast with
// the error's text.
class AutoDreamPanel : public QWidget {
    Q_OBJECT
public:
    AutoDreamPanel(std::shared_ptr<AutoDreamStore> store, std::shared_ptr<MurnStore> murns,
                   QWidget* parent = nullptr);

    bool isTriggering() const { return _triggering; }
    bool isSavingTimes() const { return _savingTimes; }
    QWidget* content() const;

Q_SIGNALS:
    // "关闭": the host closes the dialog.
    void closeRequested();

private:
    void rebuild();
    QWidget* buildContent();
    QWidget* buildInfoCard();
    QWidget* buildCloudRow();
    QWidget* buildStatusRows();
    QWidget* buildSwitchRow();
    QWidget* buildTimeChips();
    QWidget* buildOutputs();
    QWidget* buildFooter();

    void _triggerNow();
    void _restoreFromCloud();
    void _pushToCloud();
    void _setEnabled(bool enabled);
    void _addTime();
    void _removeTime(const QString& time);
    void _restoreDefaultTimes();
    void _saveTimes(QStringList times);
    // Runs a store action; `guard` (when set) is cleared at its end, a failure shows a toast.
    void runAction(QCoro::Task<> action, bool* guard);

    std::shared_ptr<AutoDreamStore> _store;
    std::shared_ptr<MurnStore> _murnStore;
    QScrollArea* _scroll;
    bool _triggering = false;
    bool _savingTimes = false;
    // The control, by name, that the keyboard returns to once its action has ended.
    QString _focusAwaited;
};

}  // namespace quintarel
