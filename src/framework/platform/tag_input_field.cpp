#include "framework/platform/tag_input_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "framework/platform/kit_icon.h"

namespace framework {

namespace {

constexpr double kPrefixShare = 0.8;

}  // namespace

TagInputField::TagInputField(QStringList tags, QWidget* parent)
    : QFrame(parent), _tags(std::move(tags)), _prefix(new QScrollArea(this)), _edit(new QLineEdit) {
    setObjectName(QStringLiteral("tagInputField"));
    setStyleSheet(QStringLiteral(
        "#tagInputField { border: 1px solid #D0D5DD; border-radius: 6px; background: white; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    auto* chips = new QWidget;
    _chips = new QHBoxLayout(chips);
    _chips->setContentsMargins(0, 0, 0, 0);
    _chips->setSpacing(6);
    _prefix->setWidget(chips);
    _prefix->setWidgetResizable(true);
    _prefix->setFrameShape(QFrame::NoFrame);
    _prefix->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _prefix->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _prefix->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(_prefix);
    _edit->setFrame(false);
    _edit->setParent(this);
    row->addWidget(_edit, 1);
    _edit->installEventFilter(this);
    setFocusProxy(_edit);
    showChips();
}

void TagInputField::setTags(QStringList tags) {
    if (tags == _tags) return;
    _tags = std::move(tags);
    showChips();
    Q_EMIT tagsChanged(_tags);
}

bool TagInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _edit || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const bool adds = !_edit->text().trimmed().isEmpty();
    addTyped();
    return adds;
}

void TagInputField::addTyped() {
    const QString text = _edit->text().trimmed();
    _edit->clear();
    if (text.isEmpty()) return;
    _tags.append(text);
    showChips();
    Q_EMIT tagsChanged(_tags);
}

void TagInputField::removeAt(qsizetype index) {
    if (index < 0 || index >= _tags.size()) return;
    _tags.removeAt(index);
    showChips();
    Q_EMIT tagsChanged(_tags);
}

void TagInputField::showChips() {
    while (QLayoutItem* item = _chips->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deferred: the press that removes a tag comes from a button inside the chip.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    _removeButtons.clear();
    for (qsizetype i = 0; i < _tags.size(); ++i) {
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("tagChip"));
        chip->setStyleSheet(QStringLiteral(
            "#tagChip { background: #4CAF50; border-radius: 12px; } QLabel { color: white; }"));
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(10, 2, 4, 2);
        line->setSpacing(4);
        line->addWidget(new QLabel(_tags[i], chip));
        auto* remove = new QToolButton(chip);
        remove->setIcon(kitIcon(QStringLiteral("close"), Qt::white, 14));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setAccessibleName(QStringLiteral("删除标签 ") + _tags[i]);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeAt(i); });
        line->addWidget(remove);
        _removeButtons.append(remove);
        _chips->addWidget(chip);
    }
    _prefix->setVisible(!_tags.isEmpty());
    fitPrefix();
}

void TagInputField::fitPrefix() {
    const int limit = int((window() ? window()->width() : width()) * kPrefixShare);
    const int wanted = _prefix->widget()->sizeHint().width();
    _prefix->setFixedWidth(std::max(0, std::min(wanted, limit)));
    const bool scrolls = wanted > limit;
    const int bar = scrolls ? _prefix->horizontalScrollBar()->sizeHint().height() : 0;
    _prefix->setFixedHeight(_prefix->widget()->sizeHint().height() + bar);
}

void TagInputField::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitPrefix();
}

void TagInputField::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    _edit->setFocus(Qt::MouseFocusReason);
}

}  // namespace framework
