#include "quintarel/services/dream/auto_dream_meta_queue.h"

#include "quintarel/core/murn/murn_directory_service.h"

namespace quintarel {

AutoDreamMetaQueue::AutoDreamMetaQueue(std::shared_ptr<MurnDirectoryService> directory)
    : directory_(std::move(directory)) {}

QCoro::Task<> AutoDreamMetaQueue::initDreamRoot() {
    QCoro::Task<framework::AsyncMutex::Guard> locking = lock_.lock();
    const framework::AsyncMutex::Guard guard = co_await std::move(locking);
    QCoro::Task<> init = directory_->initDreamRoot();
    co_await std::move(init);
}

QCoro::Task<AutoDreamMeta> AutoDreamMetaQueue::read() {
    QCoro::Task<framework::AsyncMutex::Guard> locking = lock_.lock();
    const framework::AsyncMutex::Guard guard = co_await std::move(locking);
    QCoro::Task<AutoDreamMeta> reading = directory_->readDreamMeta();
    co_return co_await std::move(reading);
}

QCoro::Task<AutoDreamMeta> AutoDreamMetaQueue::update(
    std::function<AutoDreamMeta(const AutoDreamMeta&)> change) {
    QCoro::Task<framework::AsyncMutex::Guard> locking = lock_.lock();
    const framework::AsyncMutex::Guard guard = co_await std::move(locking);
    QCoro::Task<AutoDreamMeta> reading = directory_->readDreamMeta();
    const AutoDreamMeta current = co_await std::move(reading);
    const AutoDreamMeta changed = change(current);
    QCoro::Task<> writing = directory_->writeDreamMeta(changed);
    co_await std::move(writing);
    co_return changed;
}

QCoro::Task<AutoDreamMeta> AutoDreamMetaQueue::update(AutoDreamMeta::Changes changes) {
    return update([changes = std::move(changes)](const AutoDreamMeta& meta) {
        return meta.copyWith(changes);
    });
}

}  // namespace quintarel
