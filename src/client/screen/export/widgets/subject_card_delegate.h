#pragma once

#include <QStyledItemDelegate>

namespace client {

// Paints a subject of the export page's list as its 180 × 130 card: white with a light border
// and a soft shadow, or, when checked, a gradient of the primary colour with a coloured border
// and a stronger shadow; the gender tile, the name and the number badge ("无编号" without one)
// at the top, the age and gender chips at the bottom; a disabled card is faded. Reads the
// display role (name), Qt::CheckStateRole (selected) and the roles below. UI thread.
class SubjectCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kNumberRole = Qt::UserRole + 2;  // text, empty for none
    static constexpr int kAgeRole = Qt::UserRole + 3;     // int
    static constexpr int kMaleRole = Qt::UserRole + 4;    // bool: gender 1
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 130;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace client
