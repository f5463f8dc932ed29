#include "client/features/subject/card_grid_list.h"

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

namespace {

// A row of cards; its cards stay with it from row to row.
class CardRow : public QWidget {
public:
    explicit CardRow(QWidget* parent) : QWidget(parent), _layout(new QHBoxLayout(this)) {
        _layout->setContentsMargins(kGap, kGap / 2, kGap, kGap / 2);
        _layout->setSpacing(kGap);
    }
    // The row's first `count` places, made when missing; places beyond them are dropped (the
    // grid's width changed).
    const QList<QWidget*>& places(int count, const CardGridList::CardFactory& make, int width) {
        while (_cards.size() > count) delete _cards.takeLast();
        while (_cards.size() < count) {
            QWidget* card = make();
            card->setMaximumWidth(width);
            // An empty place keeps its width, so the last row's cards line up with the others.
            QSizePolicy policy = card->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            card->setSizePolicy(policy);
            _layout->addWidget(card, 1);
            _cards.append(card);
        }
        return _cards;
    }

private:
    QHBoxLayout* _layout;
    QList<QWidget*> _cards;
};

}  // namespace

class CardGridList::Cards : public framework::VirtualListDelegate {
public:
    explicit Cards(CardGridList& grid) : _grid(grid) {}

    QWidget* createWidget(int, QWidget* parent) override { return new CardRow(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        if (!index.isValid()) return;
        const int perRow = _grid.cardsPerRow();
        const QList<QWidget*>& cards =
            static_cast<CardRow*>(widget)->places(perRow, _grid._makeCard, _grid._cardWidth);
        for (int i = 0; i < perRow; ++i) {
            const int at = index.row() * perRow + i;
            const bool shown = at >= 0 && at < _grid._count;
            if (shown) _grid._bindCard(cards[i], at);
            cards[i]->setVisible(shown);
        }
    }
    // The cards are filled again before their row shows another index.
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return _grid._estimatedHeight; }

private:
    CardGridList& _grid;
};

CardGridList::CardGridList(int cardWidth, int estimatedHeight, CardFactory makeCard,
                           CardBinder bindCard, QWidget* parent)
    : QWidget(parent),
      _cardWidth(cardWidth),
      _estimatedHeight(estimatedHeight),
      _makeCard(std::move(makeCard)),
      _bindCard(std::move(bindCard)),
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
