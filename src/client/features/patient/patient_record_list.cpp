#include "client/features/patient/patient_record_list.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedLayout>

#include "client/features/common/hospital_record_card.h"
#include "framework/platform/end_follower.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace client {

// Rows of `columns` records each; every refresh gives each row a new revision.
class PatientRecordListModel : public QAbstractListModel {
public:
    void setRecords(const PatientRecords* records, int columns) {
        beginResetModel();
        _records = records;
        _columns = std::max(1, columns);
        ++_generation;
        endResetModel();
    }
    void refresh() {
        ++_revision;
        if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
    int columns() const { return _columns; }
    PatientRecords rowRecords(int row) const {
        return _records ? _records->mid(qsizetype(row) * _columns, _columns) : PatientRecords{};
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !_records) return 0;
        return int((_records->size() + _columns - 1) / _columns);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return QStringLiteral("%1/%2").arg(_generation).arg(index.row());
            case framework::VirtualListView::RevisionRole:
                return _revision;
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    const PatientRecords* _records = nullptr;
    int _columns = 1;
    quint64 _generation = 0;
    quint64 _revision = 0;
};

// A row widget holds the cards of its records, built anew on every bind.
class PatientRecordDelegate : public framework::VirtualListDelegate {
public:
    PatientRecordDelegate(const PatientRecordListModel& model, RecordPlace place, int cardWidth,
                          int spacing, PatientRecordList::OnDetail onDetail)
        : _model(model),
          _place(place),
          _cardWidth(cardWidth),
          _spacing(spacing),
          _onDetail(std::move(onDetail)) {}

    QWidget* createWidget(int, QWidget* parent) override {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, _spacing);
        layout->setSpacing(_spacing);
        return row;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        clear(widget);
        auto* layout = static_cast<QHBoxLayout*>(widget->layout());
        for (const auto& record : _model.rowRecords(index.row())) {
            HospitalRecordCard* card = buildRecordCard(
                *record, _place, [onDetail = _onDetail, record] { onDetail(record); });
            if (_cardWidth > 0) card->setFixedWidth(_cardWidth);
            layout->addWidget(card, _cardWidth > 0 ? 0 : 1, Qt::AlignTop);
        }
        if (_cardWidth > 0) layout->addStretch(1);
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override { clear(widget); }
    int estimateHeight(const QModelIndex&, int) const override { return 120; }

private:
    static void clear(QWidget* widget) {
        QLayout* layout = widget->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }

    const PatientRecordListModel& _model;
    RecordPlace _place;
    int _cardWidth;
    int _spacing;
    PatientRecordList::OnDetail _onDetail;
};

PatientRecordList::PatientRecordList(QString emptyText, RecordPlace place, int cardWidth,
                                     int spacing, OnDetail onDetail, QWidget* parent)
    : QWidget(parent),
      _cardWidth(cardWidth),
      _stack(new QStackedLayout(this)),
      _empty(new framework::Empty(std::move(emptyText))),
      _view(new framework::VirtualListView(this)),
      _model(std::make_unique<PatientRecordListModel>()),
      _delegate(std::make_unique<PatientRecordDelegate>(*_model, place, cardWidth, spacing,
                                                        std::move(onDetail))) {
    _stack->addWidget(new framework::CommonContainer(_empty, -1));
    _stack->addWidget(_view);
    _view->setFrameShape(QFrame::NoFrame);
    // Read from the top: rows measured as they come into view must not pull it to the end.
    _view->follower().setFollowing(false);
    _view->setDelegate(_delegate.get());
    _view->setModel(_model.get());
    _model->setRecords(&_records, 1);
}

PatientRecordList::~PatientRecordList() {
    // The view asks its model and delegate while it goes.
    delete _view;
}

void PatientRecordList::setRecords(PatientRecords records) {
    _records = std::move(records);
    _model->setRecords(&_records, _model->columns());
    updateColumns();
    _stack->setCurrentIndex(_records.isEmpty() ? 0 : 1);
}

void PatientRecordList::refresh() { _model->refresh(); }

bool PatientRecordList::showsEmpty() const { return _stack->currentIndex() == 0; }

void PatientRecordList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateColumns();
}

void PatientRecordList::updateColumns() {
    if (_cardWidth <= 0) return;
    const int columns = std::max(1, _view->viewport()->width() / (_cardWidth + 8));
    if (columns != _model->columns()) _model->setRecords(&_records, columns);
}

}  // namespace client
