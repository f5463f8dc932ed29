#include "client/features/review/components/review_card_column.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/platform/virtual_masonry_grid.h"

namespace client {

namespace {

// The card with a layout's side margins around it.
QWidget* reviewColumnInset(QWidget* card) {
    auto* inset = new QWidget;
    auto* column = new QVBoxLayout(inset);
    const QStyle* style = QApplication::style();
    column->setContentsMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                               style->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    column->addWidget(card);
    return inset;
}

}  // namespace

framework::VirtualMasonryGrid* reviewCardColumn(
    std::function<QWidget*(const framework::KeyedCards::Entry&)> make, int estimate) {
    auto* grid = new framework::VirtualMasonryGrid(
        QWIDGETSIZE_MAX, QApplication::style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    grid->setFrameShape(QFrame::NoFrame);
    auto* cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [make = std::move(make)](const framework::KeyedCards::Entry& entry) {
                return reviewColumnInset(make(entry));
            },
            estimate),
        grid);
    grid->setDelegate(cards);
    grid->setModel(cards);
    return grid;
}

framework::KeyedCards* reviewCards(const framework::VirtualMasonryGrid* grid) {
    return static_cast<framework::KeyedCards*>(grid->model());
}

QWidget* liveReviewCard(const framework::VirtualMasonryGrid* grid, const QString& key) {
    auto* slot = static_cast<framework::CardSlot*>(grid->liveWidget(key));
    if (!slot || !slot->card()) return nullptr;
    return slot->card()->layout()->itemAt(0)->widget();
}

}  // namespace client
