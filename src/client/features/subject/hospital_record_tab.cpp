#include "client/features/subject/hospital_record_tab.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "client/features/subject/unified_record_card.h"
#include "framework/platform/end_follower.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

// The tab's records grouped into rows of `columns` cards. A row's revision changes with any of
// its cards, and every row's key changes with the column count.
class HospitalRecordModel : public QAbstractListModel {
public:
    void setCards(QList<HospitalCardContent> cards) {
        beginResetModel();
        _cards = std::move(cards);
        _revisions = QList<quint64>(rowCount(), 0);
        endResetModel();
    }
    void setColumns(int columns) {
        if (columns == _columns) return;
        beginResetModel();
        _columns = columns;
        _revisions = QList<quint64>(rowCount(), 0);
        endResetModel();
    }
    void updateCard(int index, const HospitalCardContent& card) {
        if (index < 0 || index >= _cards.size()) return;
        _cards[index] = card;
        const int row = index / _columns;
        ++_revisions[row];
        Q_EMIT dataChanged(this->index(row), this->index(row));
    }
    int columns() const { return _columns; }
    const QList<HospitalCardContent>& cards() const { return _cards; }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        return int((_cards.size() + _columns - 1) / _columns);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return QStringLiteral("%1:%2").arg(_columns).arg(index.row());
            case framework::VirtualListView::RevisionRole:
                return _revisions.value(index.row());
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    QList<HospitalCardContent> _cards;
    QList<quint64> _revisions;
    int _columns = 1;
};

namespace {

// One list row: its cards side by side, the gap below them included in its height.
class HospitalRecordRow : public QWidget {
public:
    HospitalRecordRow(bool wide, QWidget* parent) : QWidget(parent), _wide(wide) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, wide ? HospitalRecordTab::kSpacing : 4);
        row->setSpacing(HospitalRecordTab::kSpacing);
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Shows `count` cards from the first; more are made as needed, the rest hidden.
    QList<UnifiedRecordCard*> use(int count, const std::function<void(int)>& onDetail) {
        while (_cards.size() < count) {
            auto* card = new UnifiedRecordCard(_wide ? HospitalRecordTab::kCardWidth : 0, this);
            const int position = int(_cards.size());
            connect(card, &UnifiedRecordCard::detailRequested, this,
                    [this, position] { _onDetail(_first + position); });
            static_cast<QHBoxLayout*>(layout())->addWidget(card, _wide ? 0 : 1, Qt::AlignTop);
            _cards.append(card);
        }
        _onDetail = onDetail;
        for (int i = 0; i < _cards.size(); ++i) _cards[i]->setVisible(i < count);
        return _cards.mid(0, count);
    }
    void setFirst(int first) { _first = first; }
    QList<UnifiedRecordCard*> shown() const {
        QList<UnifiedRecordCard*> out;
        for (UnifiedRecordCard* card : _cards) {
            if (!card->isHidden()) out.append(card);
        }
        return out;
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        int tallest = 0;
        for (UnifiedRecordCard* card : _cards) {
            if (card->isHidden()) continue;
            tallest = std::max(tallest, card->heightForWidth(_wide ? card->width() : width));
        }
        return tallest + layout()->contentsMargins().bottom();
    }

private:
    bool _wide;
    int _first = 0;
    QList<UnifiedRecordCard*> _cards;
    std::function<void(int)> _onDetail;
};

}  // namespace

class HospitalRecordDelegate : public framework::VirtualListDelegate {
public:
    HospitalRecordDelegate(const HospitalRecordModel& model, bool wide,
                           std::function<void(int)> onDetail)
        : _model(model), _wide(wide), _onDetail(std::move(onDetail)) {}

    QWidget* createWidget(int, QWidget* parent) override {
        return new HospitalRecordRow(_wide, parent);
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        auto* row = static_cast<HospitalRecordRow*>(widget);
        const int first = index.row() * _model.columns();
        const int count = std::min<int>(_model.columns(), int(_model.cards().size()) - first);
        row->setFirst(first);
        const QList<UnifiedRecordCard*> cards = row->use(count, _onDetail);
        for (int i = 0; i < count; ++i) cards[i]->setContent(_model.cards()[first + i]);
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex& index, int width) const override {
        const int first = index.row() * _model.columns();
        const HospitalCardContent& card = _model.cards().value(first);
        const int cardWidth = _wide ? HospitalRecordTab::kCardWidth : std::max(width, 200);
        // About 16 px characters on lines of the card's width, and the head.
        const int perLine = std::max(1, cardWidth / 16);
        const int lines = int(card.text.size() / perLine) + 1;
        return 60 + (card.body == HospitalCardContent::Body::none ? 0 : 30 + lines * 24);
    }

private:
    const HospitalRecordModel& _model;
    bool _wide;
    std::function<void(int)> _onDetail;
};

HospitalRecordTab::HospitalRecordTab(Layout layout, const QString& emptyText, QWidget* parent)
    : QWidget(parent),
      _layout(layout),
      _model(std::make_unique<HospitalRecordModel>()),
      _stack(new QStackedWidget(this)),
      _empty(new framework::Empty(emptyText, {}, _stack)),
      _list(new framework::VirtualListView(_stack)) {
    _delegate = std::make_unique<HospitalRecordDelegate>(
        *_model, layout == Layout::wide, [this](int index) { Q_EMIT detailRequested(index); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->addWidget(_stack);
    _stack->addWidget(_empty);
    _stack->addWidget(_list);
    _list->setFrameShape(QFrame::NoFrame);
    // Read from the top: rows measured as they come into view must not pull it to the end.
    _list->follower().setFollowing(false);
    _list->viewport()->setAutoFillBackground(false);
    _list->setDelegate(_delegate.get());
    _list->setModel(_model.get());
}

HospitalRecordTab::~HospitalRecordTab() {
    // The view lets go of its widgets before the model and delegate it reads go.
    delete _list;
}

void HospitalRecordTab::setCards(QList<HospitalCardContent> cards) {
    _stack->setCurrentWidget(cards.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
    _model->setCards(std::move(cards));
}

void HospitalRecordTab::updateCard(int index, const HospitalCardContent& card) {
    _model->updateCard(index, card);
}

int HospitalRecordTab::cardCount() const { return int(_model->cards().size()); }

int HospitalRecordTab::columnCount() const { return _model->columns(); }

QList<UnifiedRecordCard*> HospitalRecordTab::liveCards() const {
    QList<HospitalRecordRow*> rows;
    for (int row = 0; row < _model->rowCount(); ++row) {
        auto* widget = static_cast<HospitalRecordRow*>(_list->liveWidget(
            _model->data(_model->index(row), framework::VirtualListView::KeyRole).toString()));
        if (widget) rows.append(widget);
    }
    QList<UnifiedRecordCard*> out;
    for (HospitalRecordRow* row : rows) out.append(row->shown());
    return out;
}

void HospitalRecordTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_layout != Layout::wide) return;
    const int width = event->size().width() - _list->verticalScrollBar()->sizeHint().width();
    _model->setColumns(std::max(1, (width + kSpacing) / (kCardWidth + kSpacing)));
}

}  // namespace client
