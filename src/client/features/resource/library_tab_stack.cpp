#include "client/features/resource/library_tab_stack.h"

#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"

namespace client {

LibraryTabStack::LibraryTabStack(QWidget* parent) : QStackedWidget(parent) {
    auto* busy = new QWidget(this);
    auto* layout = new QVBoxLayout(busy);
    layout->addWidget(new framework::CircularSpinner(36, {}, busy), 0, Qt::AlignCenter);
    addWidget(busy);
}

void LibraryTabStack::setGrid(QWidget* grid) {
    _grid = grid;
    addWidget(grid);
}

void LibraryTabStack::showBusy() {
    dropNotice();
    setCurrentIndex(0);
}

void LibraryTabStack::showGrid() {
    dropNotice();
    setCurrentWidget(_grid);
}

void LibraryTabStack::showNotice(ResourceUnavailable* notice) {
    dropNotice();
    _notice = notice;
    addWidget(notice);
    setCurrentWidget(notice);
}

void LibraryTabStack::showServiceMissing(const QString& icon, const QString& title,
                                         const QString& list) {
    showNotice(new ResourceUnavailable(
        icon, title,
        QStringLiteral("客户端尚未注册 LibraryApi（内容库 LibrariesController），无法读取") + list +
            QStringLiteral("。"),
        std::nullopt, this));
}

void LibraryTabStack::showQueryFailed(const QString& icon, const QString& title,
                                      std::function<void()> retry) {
    showNotice(new ResourceUnavailable(
        icon, title, QStringLiteral("内容库服务暂不可用，请稍后刷新重试。"),
        ResourceUnavailable::Action{QStringLiteral("刷新"), QStringLiteral("refresh"), false,
                                    std::move(retry)},
        this));
}

void LibraryTabStack::dropNotice() {
    if (!_notice) return;
    removeWidget(_notice);
    _notice->deleteLater();
    _notice = nullptr;
}

}  // namespace client
