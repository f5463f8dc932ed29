#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

namespace velmora {
class ActivationContext;
}

namespace velmora_testing {

// The scopes under `root` while a call that was started after the probe first waits on the
// event loop (a skill load awaiting its file listing): created with the call, they are seen
// before the call disposes them.
class ActivationProbe {
public:
    explicit ActivationProbe(std::shared_ptr<velmora::ActivationContext> root);

    // The children of root at that moment, kept alive for the checks after the call.
    QList<std::shared_ptr<velmora::ActivationContext>> children;
    // The URNs activated in the first child at that moment.
    QStringList activatedUrns;
    bool looked = false;

private:
    QObject _context;  // ends the look with the probe
};

}  // namespace velmora_testing
