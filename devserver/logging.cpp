#include "devserver/logging.h"

#include <mutex>

Q_LOGGING_CATEGORY(lcDevServer, "devserver")

namespace devserver {

namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;

void withoutHttpServerCategories(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    if (qstrncmp(category->categoryName(), "qt.httpserver", 13) != 0) return;
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

}  // namespace

void silenceHttpServerLogging() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        previousFilter = QLoggingCategory::installFilter(&withoutHttpServerCategories);
    });
}

}  // namespace devserver
