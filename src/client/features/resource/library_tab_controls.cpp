#include "client/features/resource/library_tab_controls.h"

#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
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

QWidget* libraryBusyView(QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(new framework::CircularSpinner(36, {}, view), 0, Qt::AlignCenter);
    return view;
}

QString libraryCardStyle(const QString& objectName) {
    return QStringLiteral(
               "#%1 { background: rgba(255,255,255,0.92); border: 1px solid #E3E6EC; "
               "border-radius: 12px; }")
        .arg(objectName);
}

QFrame* libraryCardFrame(const QString& objectName, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(libraryCardStyle(objectName));
    return frame;
}

QLabel* libraryTextLabel(const QString& text, int maxLines, const QString& style, QWidget* parent) {
    auto* label = new framework::ElidedLabel(text, maxLines, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

}  // namespace client
