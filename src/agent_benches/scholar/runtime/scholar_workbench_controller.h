#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"

namespace agent_benches {

class ScholarBenchBootstrap;
class ScholarBenchRuntime;

// The one entry of a research bench host: opens a project binding (launching the bench),
// closes it and retries a failed launch. Only the latest open or close may store a runtime or
// an error: a runtime of a superseded launch is disposed as soon as it exists, a superseded
// failure is dropped. Every runtime it launched is disposed exactly once, also when the
// controller goes first. UI thread only.
class ScholarWorkbenchController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool opening READ isOpening NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY changed)

public:
    explicit ScholarWorkbenchController(std::shared_ptr<ScholarBenchBootstrap> bootstrap,
                                        QObject* parent = nullptr);
    ~ScholarWorkbenchController() override;

    const std::optional<ScholarBenchWorkspaceBinding>& binding() const { return _binding; }
    const std::shared_ptr<ScholarBenchRuntime>& runtime() const { return _runtime; }
    // The launch failure as text ("Bad state: <code>" for the bench's own failures).
    const std::optional<QString>& error() const { return _error; }
    bool hasLaunch() const { return _launch != nullptr; }
    int generation() const { return _generation; }
    bool isOpening() const { return _launch && !_runtime && !_error; }
    bool isOpen() const { return _runtime != nullptr; }

    // Closes the current binding, then launches; ends when that launch has ended. Does nothing
    // for the project already open or opening without an error, and launches nothing when a
    // close or another open came in while it was closing.
    QCoro::Task<> open(ScholarBenchWorkspaceBinding binding);
    QCoro::Task<> close();
    // Opens the stored binding again after a failed launch.
    QCoro::Task<> retry();

    struct Launch;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<ScholarBenchBootstrap> _bootstrap;
    std::optional<ScholarBenchWorkspaceBinding> _binding;
    std::shared_ptr<ScholarBenchRuntime> _runtime;
    std::shared_ptr<Launch> _launch;
    std::optional<QString> _error;
    int _generation = 0;
};

}  // namespace agent_benches
