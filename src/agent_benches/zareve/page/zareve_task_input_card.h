#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/page/zareve_batch_status.h"
#include "agent_benches/zareve/zareve_task_bridges.h"
#include "agent_benches/zareve/zareve_task_launcher.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace agent_benches {

class ZareveProductionBatchRecorder;

// "待规划", "已确认，等待执行", … as the task card shows a lifecycle.
QString zareveTaskLifecycleLabel(ZareveTaskLifecycle lifecycle);

struct ZareveTaskPreset {
    ZareveTaskTemplate taskTemplate;
    QString goal;
};
// The four quick tasks of a library, their goals scoped to its name and trimmed description.
QList<ZareveTaskPreset> zareveTaskPresets(const KnowledgeLibrary& library);

// The task card above the bench composer: the plan's template and lifecycle, "调整" and "重置"
// while a plan exists, the collapse toggle, and, expanded, the quick tasks, the current batch's
// status and the Chinese batch diagnostics. It keeps no state: the page hands it what to show
// through refresh(). UI thread.
class ZareveTaskInputCard : public QFrame {
    Q_OBJECT
public:
    struct Services {
        ZareveTaskLauncherController* launcher = nullptr;
        ZareveProductionBatchRecorder* recorder = nullptr;  // may be null
        std::function<void()> onAdjust;
        std::function<void()> onReset;
        std::function<void(const ZareveTaskPreset&)> onPreset;
        std::function<void(bool expanded)> onExpandedChanged;
        ZareveProductionActionServices production;
    };

    ZareveTaskInputCard(Services services, KnowledgeLibrary library, QWidget* parent = nullptr);

    void refresh(bool expanded,
                 const std::optional<ZareveChineseSourceBatchDiagnostics>& diagnostics);

    QLabel* titleLabel() const { return _title; }
    QLabel* statusLabel() const { return _statusText; }
    QPushButton* adjustButton() const { return _adjust; }
    QPushButton* resetButton() const { return _reset; }
    QToolButton* toggleButton() const { return _toggle; }
    const QList<QPushButton*>& presetChips() const { return _chips; }
    ZareveBatchStatusPanel* batchPanel() const { return _batch; }
    QLabel* diagnosticsLabel() const { return _diagnostics; }
    QWidget* body() const { return _body; }

private:
    Services _services;
    KnowledgeLibrary _library;
    QList<ZareveTaskPreset> _presets;
    bool _expanded = true;
    std::optional<ZareveChineseSourceBatchDiagnostics> _lastDiagnostics;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _statusText = nullptr;
    QPushButton* _adjust = nullptr;
    QPushButton* _reset = nullptr;
    QToolButton* _toggle = nullptr;
    QWidget* _body = nullptr;
    QList<QPushButton*> _chips;
    ZareveBatchStatusPanel* _batch = nullptr;
    QLabel* _diagnostics = nullptr;
};

}  // namespace agent_benches
