#include "client/features/resource/library_tab_controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"

namespace client {

QLineEdit* librarySearchField(const QString& hint, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    field->addAction(framework::kitIcon(QStringLiteral("search"), QColor(0x8A, 0x8F, 0x98), 18),
                     QLineEdit::LeadingPosition);
    field->setMinimumWidth(240);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid "
                       "#DADCE0; border-radius: 8px; padding: 5px 8px; }"));
    return field;
}

QToolButton* libraryRefreshButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(QStringLiteral("刷新"));
    button->setIcon(framework::kitIcon(QStringLiteral("refresh"), QColor(0x43, 0x8A, 0xFF), 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

LibrarySearchRow librarySearchRow(const QString& hint, QWidget* leading, QWidget* parent,
                                  const std::function<void()>& reload) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(16, 12, 16, 8);
    row->setSpacing(8);
    if (leading) row->addWidget(leading);
    QLineEdit* search = librarySearchField(hint, parent);
    QObject::connect(search, &QLineEdit::returnPressed, parent, reload);
    row->addWidget(search, 1);
    QToolButton* refresh = libraryRefreshButton(parent);
    QObject::connect(refresh, &QToolButton::clicked, parent, reload);
    row->addWidget(refresh);
    return {row, search, refresh};
}

LibraryCardFrame::LibraryCardFrame(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
}

void LibraryCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE3, 0xE6, 0xEC), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QFrame* libraryCardFrame(const QString& objectName, QWidget* parent) {
    return new LibraryCardFrame(objectName, parent);
}

QLabel* libraryTextLabel(const QString& text, int maxLines, const LibraryTextStyle& style,
                         QWidget* parent) {
    auto* label = new framework::ElidedLabel(text, maxLines, parent);
    QFont font = label->font();
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    label->setFont(font);
    if (style.secondary) label->setProperty("kitRole", QStringLiteral("hint"));
    return label;
}

}  // namespace client
