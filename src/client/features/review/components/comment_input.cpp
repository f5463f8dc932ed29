#include "client/features/review/components/comment_input.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/text_fields.h"

namespace client {

CommentInput::CommentInput(std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QWidget(parent),
      _onSubmit(std::move(onSubmit)),
      _field(new framework::UnderlineTextField(QStringLiteral("评论点什么吧"), std::nullopt, {},
                                               this)),
      _send(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    _field->setFixedWidth(200);
    row->addWidget(_field);
    _send->setIcon(framework::kitIcon(QStringLiteral("arrow_upward"), QColor(0xFF9E9E9E), 20));
    _send->setAutoRaise(true);
    _send->setToolTip(QStringLiteral("发送"));
    row->addWidget(_send);
    connect(_send, &QToolButton::clicked, this, [this] {
        const QString text = _field->input()->text();
        if (text.isEmpty()) {
            framework::Application::toast(QStringLiteral("请输入评论内容"));
            return;
        }
        if (_onSubmit) _onSubmit(text);
    });
}

}  // namespace client
