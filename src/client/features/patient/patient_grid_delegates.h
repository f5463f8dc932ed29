#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace client {

// The cell painters of the patient tables. Each paints the cell's display text as its Part of
// the look asks; selection and hover are the grid's. UI thread.

// The selection and hover background of the grid, under each painter's own drawing.
class PatientCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
};

// The name: 13 pt, weight 600, near-black, one line with an ellipsis.
class PatientNameDelegate : public PatientCellDelegate {
    Q_OBJECT
public:
    using PatientCellDelegate::PatientCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// "女": a white female symbol in a pink round badge; "男": a male symbol on blue; any other text
// unchanged in black at 38 %, 12 pt.
class SexBadgeDelegate : public PatientCellDelegate {
    Q_OBJECT
public:
    using PatientCellDelegate::PatientCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// "-" in black at 38 %; any other text a small tag, red for "特级" and "一级", orange for "二级",
// else green.
class CareLevelDelegate : public PatientCellDelegate {
    Q_OBJECT
public:
    using PatientCellDelegate::PatientCellDelegate;
    static QColor colorOf(const QString& level);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The text in the main colour on a pill of the main colour at 10 %.
class PillDelegate : public PatientCellDelegate {
    Q_OBJECT
public:
    using PatientCellDelegate::PatientCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The "详情" tag of the action column; the grid's cellClicked opens the row.
class DetailActionDelegate : public PatientCellDelegate {
    Q_OBJECT
public:
    using PatientCellDelegate::PatientCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace client
