#include "framework/platform/keyed_cards.h"

#include <QVBoxLayout>

#include "framework/platform/virtual_list_view.h"

namespace framework {

KeyedCards::KeyedCards(Functions functions, QObject* parent)
    : QAbstractListModel(parent), _functions(std::move(functions)) {}

KeyedCards::Functions KeyedCards::madePerEntry(std::function<QWidget*(const Entry& entry)> make,
                                               int estimate) {
    return {
        .create = [](int, QWidget* parent) -> QWidget* { return new CardSlot(parent); },
        .bind = [make = std::move(make)](
                    QWidget* slot,
                    const Entry& entry) { static_cast<CardSlot*>(slot)->setCard(make(entry)); },
        .release = [](QWidget* slot) { static_cast<CardSlot*>(slot)->setCard(nullptr); },
        .estimate = [estimate](const Entry&, int) { return estimate; },
    };
}

void KeyedCards::setEntries(QList<Entry> entries) {
    beginResetModel();
    _entries = std::move(entries);
    endResetModel();
}

void KeyedCards::touch(int row) {
    if (row < 0 || row >= _entries.size()) return;
    ++_entries[row].revision;
    Q_EMIT dataChanged(index(row), index(row));
}

int KeyedCards::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_entries.size());
}

QVariant KeyedCards::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _entries.size()) return {};
    const Entry& entry = _entries[index.row()];
    switch (role) {
        case VirtualListView::KeyRole:
            return entry.key;
        case VirtualListView::RevisionRole:
            return entry.revision;
        case VirtualListView::KindRole:
            return entry.kind;
        default:
            return {};
    }
}

QWidget* KeyedCards::createWidget(int kind, QWidget* parent) {
    return _functions.create(kind, parent);
}

void KeyedCards::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) {
    if (index.isValid() && index.row() < _entries.size())
        _functions.bind(widget, _entries[index.row()]);
}

void KeyedCards::releaseWidget(QWidget* widget, QVariantHash&) {
    if (_functions.release) _functions.release(widget);
}

int KeyedCards::estimateHeight(const QModelIndex& index, int width) const {
    if (!index.isValid() || index.row() >= _entries.size()) return 0;
    return _functions.estimate(_entries[index.row()], width);
}

CardSlot::CardSlot(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void CardSlot::setCard(QWidget* card) {
    if (card == _card) return;
    delete _card;
    _card = card;
    if (!card) return;
    layout()->addWidget(card);
    // In a slot already shown, a new card would be shown a turn later and measured as empty.
    card->show();
}

}  // namespace framework
