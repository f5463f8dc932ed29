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

void LibraryTabStack::dropNotice() {
    if (!_notice) return;
    removeWidget(_notice);
    _notice->deleteLater();
    _notice = nullptr;
}

}  // namespace client
