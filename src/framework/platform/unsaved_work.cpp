#include "framework/platform/unsaved_work.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace framework {

namespace {

struct Registry {
    QMutex mutex;
    std::vector<UnsavedWork*> entries;
    quint64 nextMark = 1;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

}  // namespace

UnsavedWork::UnsavedWork(QString description, QWidget* owner)
    : _description(std::move(description)), _owner(owner) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.entries.push_back(this);
}

UnsavedWork::~UnsavedWork() {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.entries.erase(std::remove(r.entries.begin(), r.entries.end(), this), r.entries.end());
}

void UnsavedWork::mark(bool unsaved) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    if (unsaved && !_marked) _markedAt = r.nextMark++;
    _marked = unsaved;
}

bool UnsavedWork::isMarked() const {
    const QMutexLocker lock(&registry().mutex);
    return _marked;
}

void UnsavedWork::setDescription(QString description) {
    const QMutexLocker lock(&registry().mutex);
    _description = std::move(description);
}

QString UnsavedWork::description() const {
    const QMutexLocker lock(&registry().mutex);
    return _description;
}

QStringList UnsavedWork::pending() { return collect(nullptr); }

QStringList UnsavedWork::heldBy(const QWidget* root) {
    return root ? collect(root) : QStringList();
}

QStringList UnsavedWork::collect(const QWidget* within) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    std::vector<const UnsavedWork*> marked;
    for (const UnsavedWork* entry : r.entries) {
        const QWidget* owner = entry->_owner.data();
        const bool held = !within || (owner && (owner == within || within->isAncestorOf(owner)));
        if (entry->_marked && held) marked.push_back(entry);
    }
    std::sort(marked.begin(), marked.end(), [](const UnsavedWork* a, const UnsavedWork* b) {
        return a->_markedAt < b->_markedAt;
    });
    QStringList descriptions;
    for (const UnsavedWork* entry : marked) {
        if (!descriptions.contains(entry->_description)) descriptions << entry->_description;
    }
    return descriptions;
}

}  // namespace framework
