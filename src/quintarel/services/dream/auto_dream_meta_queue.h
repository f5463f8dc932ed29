#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>

#include "framework/platform/async_mutex.h"
#include "quintarel/models/auto_dream_meta.h"

namespace quintarel {

class MurnDirectoryService;

// The one way dream/.dream_meta.json is changed: each update reads the file, changes it and
// writes it back while one lock is held, so the engine's steps, the scheduler's settings
// operations and the cloud restore never lose each other's changes. It also holds the lock by
// which a run and a restore exclude each other, the one started first ending first. UI thread.
class AutoDreamMetaQueue {
public:
    explicit AutoDreamMetaQueue(std::shared_ptr<MurnDirectoryService> directory);

    // Creates the dream folders and, when it is missing, the default meta, in the queue: the
    // default never lands over an update written meanwhile.
    QCoro::Task<> initDreamRoot();
    // The meta as it is now, read after every update queued before.
    QCoro::Task<AutoDreamMeta> read();
    // The written meta. A failed read or write propagates and leaves the file as it was.
    QCoro::Task<AutoDreamMeta> update(std::function<AutoDreamMeta(const AutoDreamMeta&)> change);
    // The same with fixed changes.
    QCoro::Task<AutoDreamMeta> update(AutoDreamMeta::Changes changes);

    framework::AsyncMutex& runExclusion() { return runExclusion_; }

private:
    std::shared_ptr<MurnDirectoryService> directory_;
    framework::AsyncMutex lock_;
    framework::AsyncMutex runExclusion_;
};

}  // namespace quintarel
