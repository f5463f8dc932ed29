#include "framework/platform/freed_memory_return.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework {

namespace {

bool returnQueued = false;

void returnFreedMemory() {
    returnQueued = false;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void returnFreedMemoryAfter(QObject* object) {
    if (!object) return;
    QObject::connect(object, &QObject::destroyed, QCoreApplication::instance(), [] {
        if (returnQueued) return;
        returnQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), &returnFreedMemory);
    });
}

}  // namespace framework
