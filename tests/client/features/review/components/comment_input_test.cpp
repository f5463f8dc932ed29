#include "client/features/review/components/comment_input.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/widgets/text_fields.h"
#include "support/print_to.h"

namespace {

TEST(CommentInputTest, SendsTheTextAsTypedAndRefusesAnEmptyField) {
    QStringList toasts;
    const auto handle = framework::Application::on(
        framework::EventType::toast, [&](const QVariant& v) { toasts.append(v.toString()); }, true);
    QStringList sent;
    client::CommentInput bar([&](const QString& text) { sent.append(text); });
    EXPECT_EQ(bar.field()->caption()->text(), QStringLiteral("评论点什么吧"));

    bar.sendButton()->click();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(toasts, QStringList({"请输入评论内容"}));

    for (const QString& typed : {QStringLiteral("  "), QStringLiteral("复诊时再评估")}) {
        bar.field()->input()->setText(typed);
        bar.sendButton()->click();
        bar.sendButton()->click();
        EXPECT_EQ(bar.field()->input()->text(), typed) << "the field keeps the sent text";
    }
    EXPECT_EQ(sent, QStringList({"  ", "  ", "复诊时再评估", "复诊时再评估"}));
    EXPECT_EQ(toasts.size(), 1);
    framework::Application::off(framework::EventType::toast, handle);
}

}  // namespace
