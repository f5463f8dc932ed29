#include "framework/widgets/list_placeholder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {

QString ListPlaceholder::loadingText() { return QStringLiteral("加载中..."); }

QString ListPlaceholder::failedText() { return QStringLiteral("加载失败，请检查网络后重试"); }

ListPlaceholder::ListPlaceholder(QString emptyMessage, EmptyOptions options, QWidget* parent)
    : Empty(emptyMessage, options, parent),
      _emptyMessage(std::move(emptyMessage)),
      _icon(column()->findChild<QWidget*>(QStringLiteral("emptyIcon"))),
      _retry(new QPushButton(QStringLiteral("重试"), column())) {
    _retry->setObjectName(QStringLiteral("listRetry"));
    auto* layout = static_cast<QVBoxLayout*>(column()->layout());
    // Under the message, above the closing padding when there is one.
    const int after = layout->indexOf(message()) + 1;
    layout->insertSpacing(after, 12);
    layout->insertWidget(after + 1, _retry, 0, Qt::AlignHCenter);
    connect(_retry, &QPushButton::clicked, this, [this] { Q_EMIT retryRequested(); });
    setState(State::loading);
}

void ListPlaceholder::setState(State state) {
    _state = state;
    switch (state) {
        case State::loading:
            message()->setText(loadingText());
            break;
        case State::failed:
            message()->setText(failedText());
            break;
        case State::empty:
            message()->setText(_emptyMessage);
            break;
    }
    // Nothing to face yet while loading; a retry only after a failure.
    if (_icon) _icon->setVisible(state != State::loading);
    _retry->setVisible(state == State::failed);
}

}  // namespace framework
