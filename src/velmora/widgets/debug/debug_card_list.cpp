#include "velmora/widgets/debug/debug_card_list.h"

#include <QAbstractListModel>
#include <QVBoxLayout>

#include "framework/platform/virtual_list_delegate.h"

namespace velmora {

class DebugCardModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(DebugCardList::Rows rows) {
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
    }
    const DebugCardList::Rows& rows() const { return _rows; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _rows.count;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= _rows.count) return {};
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return _rows.key(index.row());
            case framework::VirtualListView::RevisionRole:
                return _rows.revision(index.row());
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    DebugCardList::Rows _rows;
};

// Each live row is a frame holding the card built for it, inset 16 at the sides with 12 below.
class DebugCardDelegate : public framework::VirtualListDelegate {
public:
    explicit DebugCardDelegate(const DebugCardModel& model) : _model(model) {}

    QWidget* createWidget(int, QWidget* parent) override {
        auto* frame = new QWidget(parent);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(16, 0, 16, 12);
        return frame;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        clear(widget);
        const DebugCardList::Rows& rows = _model.rows();
        if (index.row() < rows.count) widget->layout()->addWidget(rows.build(index.row(), widget));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override { clear(widget); }
    int estimateHeight(const QModelIndex&, int) const override { return 140; }

private:
    static void clear(QWidget* widget) {
        while (QLayoutItem* item = widget->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    const DebugCardModel& _model;
};

DebugCardList::DebugCardList(QWidget* parent) : framework::VirtualListView(parent) {
    _model = new DebugCardModel(this);
    _delegate = std::make_unique<DebugCardDelegate>(*_model);
    setDelegate(_delegate.get());
    setModel(_model);
}

DebugCardList::~DebugCardList() = default;

void DebugCardList::setRows(Rows rows) { _model->setRows(std::move(rows)); }

int DebugCardList::count() const { return _model->rows().count; }

}  // namespace velmora
