#include "client/screen/subject/card_grid_list.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"

namespace client {

namespace {
constexpr int kGap = 10;
}

class CardGridList::Rows : public QAbstractListModel {
public:
    explicit Rows(const CardGridList& grid) : _grid(grid) {}

    void reset() {
        beginResetModel();
        ++_revision;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        const int perRow = _grid.cardsPerRow();
        return (_grid._count + perRow - 1) / perRow;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return QStringLiteral("%1/%2").arg(index.row()).arg(_grid.cardsPerRow());
            case framework::VirtualListView::RevisionRole:
                return _revision;
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    const CardGridList& _grid;
    int _revision = 0;
};

class CardGridList::Cards : public framework::VirtualListDelegate {
public:
    explicit Cards(CardGridList& grid) : _grid(grid) {}

    QWidget* createWidget(int, QWidget* parent) override {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(kGap, kGap / 2, kGap, kGap / 2);
        layout->setSpacing(kGap);
        return row;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        clear(widget);
        if (!index.isValid()) return;
        auto* layout = static_cast<QHBoxLayout*>(widget->layout());
        const int perRow = _grid.cardsPerRow();
        for (int i = 0; i < perRow; ++i) {
            const int at = index.row() * perRow + i;
            if (at < 0 || at >= _grid._count) {
                layout->addStretch(1);
                continue;
            }
            QWidget* card = _grid._factory(at);
            card->setMaximumWidth(_grid._cardWidth);
            layout->addWidget(card, 1);
        }
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override { clear(widget); }
    int estimateHeight(const QModelIndex&, int) const override { return _grid._estimatedHeight; }

private:
    static void clear(QWidget* widget) {
        while (QLayoutItem* item = widget->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    CardGridList& _grid;
};

CardGridList::CardGridList(int cardWidth, int estimatedHeight, CardFactory factory, QWidget* parent)
    : QWidget(parent),
      _cardWidth(cardWidth),
      _estimatedHeight(estimatedHeight),
      _factory(std::move(factory)),
      _rows(std::make_unique<Rows>(*this)),
      _cards(std::make_unique<Cards>(*this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _view = new framework::VirtualListView(this);
    _view->setDelegate(_cards.get());
    _view->setModel(_rows.get());
    column->addWidget(_view);
}

CardGridList::~CardGridList() {
    // The view goes first: it hands its widgets back to the delegate.
    delete _view;
}

void CardGridList::setCount(int count) {
    _count = count;
    _perRow = perRowFor(width());
    _rows->reset();
}

int CardGridList::perRowFor(int width) const {
    return std::max(1, int(std::ceil(double(width) / (_cardWidth + kGap))));
}

void CardGridList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fixed between resets: the model's row count follows it.
    if (const int perRow = perRowFor(event->size().width()); perRow != _perRow) {
        _perRow = perRow;
        _rows->reset();
    }
}

}  // namespace client
