#include "client/features/patient/patient_grid_delegates.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace client {

namespace {

const QColor kDelegateMain(0xFF438AFF);

QFont sized(const QStyleOptionViewItem& option, int points, int weight) {
    QFont font = option.font;
    font.setPointSize(points);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A rounded tag with `text` centred in the cell, `align` horizontally.
void paintTag(QPainter* painter, const QRect& cell, const QString& text, const QFont& font,
              const QColor& foreground, const QColor& background, Qt::Alignment align) {
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 16, metrics.height() + 6);
    QRect box(QPoint(0, 0), size);
    box.moveCenter(cell.center());
    if (align & Qt::AlignLeft) box.moveLeft(cell.left() + 6);
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(foreground);
    painter->setFont(font);
    painter->drawText(box, Qt::AlignCenter, text);
}

}  // namespace

void PatientCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
}

void PatientNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    paintBackground(painter, option, index);
    painter->save();
    const QFont font = sized(option, 13, 600);
    painter->setFont(font);
    painter->setPen(QColor(0x21, 0x21, 0x21));
    const QRect area = option.rect.adjusted(8, 0, -8, 0);
    const QString text =
        QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

void SexBadgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    paintBackground(painter, option, index);
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (text == QStringLiteral("女") || text == QStringLiteral("男")) {
        const bool female = text == QStringLiteral("女");
        QRect badge(0, 0, 22, 22);
        badge.moveCenter(option.rect.center());
        painter->setPen(Qt::NoPen);
        painter->setBrush(female ? QColor(0xEC407A) : QColor(0x42A5F5));
        painter->drawEllipse(badge);
        painter->setPen(Qt::white);
        painter->setFont(sized(option, 14, 400));
        painter->drawText(badge, Qt::AlignCenter,
                          female ? QStringLiteral("♀") : QStringLiteral("♂"));
    } else {
        painter->setFont(sized(option, 12, 400));
        painter->setPen(QColor(0, 0, 0, 97));
        painter->drawText(option.rect, Qt::AlignCenter, text);
    }
    painter->restore();
}

QColor CareLevelDelegate::colorOf(const QString& level) {
    if (level.contains(QStringLiteral("特级")) || level.contains(QStringLiteral("一级"))) {
        return QColor(0xEF5350);
    }
    if (level.contains(QStringLiteral("二级"))) return QColor(0xFFA726);
    return QColor(0x66BB6A);
}

void CareLevelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    paintBackground(painter, option, index);
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (text == QStringLiteral("-")) {
        painter->setFont(sized(option, 12, 400));
        painter->setPen(QColor(0, 0, 0, 97));
        painter->drawText(option.rect, Qt::AlignCenter, text);
    } else {
        const QColor color = colorOf(text);
        QColor tint = color;
        tint.setAlphaF(0.15f);
        paintTag(painter, option.rect, text, sized(option, 12, 500), color, tint, Qt::AlignCenter);
    }
    painter->restore();
}

void PillDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    paintBackground(painter, option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor tint = kDelegateMain;
    tint.setAlphaF(0.1f);
    paintTag(painter, option.rect, index.data().toString(), sized(option, 12, 500), kDelegateMain,
             tint, Qt::AlignCenter);
    painter->restore();
}

void DetailActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    paintBackground(painter, option, index);
    if (!index.isValid() || index.row() >= index.model()->rowCount()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor tint = kDelegateMain;
    tint.setAlphaF(0.1f);
    paintTag(painter, option.rect, QStringLiteral("详情"), sized(option, 12, 500), kDelegateMain,
             tint, Qt::AlignLeft);
    painter->restore();
}

}  // namespace client
