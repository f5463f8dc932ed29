#include "client/features/review/components/completions_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPalette>

#include "client/features/common/expandable_text.h"
#include "client/features/review/components/comment_input.h"
#include "client/features/review/components/review_labels.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "models/api/user_api.h"

namespace client {

namespace {

QLabel* tagText(const QString& text) {
    auto* label = new QLabel(text);
    setTextLook(label, label->palette().color(QPalette::WindowText), 12);
    return label;
}

QWidget* tag(const QString& text) { return new framework::TagContainer(tagText(text)); }

ExpandableText* collapsed(const QString& text, int lines, const QColor& color) {
    auto* view = new ExpandableText(text, lines);
    view->setTextColor(color);
    return view;
}

QWidget* countButton(std::function<void()> action, const QString& icon, qint64 count,
                     const QColor& color) {
    return new framework::IconTextButton(
        std::move(action), icon, QString::number(count),
        {.iconSize = 16, .mainAxisSize = framework::MainAxisSize::min, .mainColor = color});
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QWidget* commentRow(const models::CommentDetailItem& comment) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    if (comment.userInfo && !comment.userInfo->avatarUrl.isEmpty()) {
        header->addWidget(new framework::CommonImageView(comment.userInfo->avatarUrl, std::nullopt,
                                                         std::nullopt, 20, 20, 10,
                                                         framework::BoxFit::cover));
        auto* name = new QLabel(comment.userInfo->nickName);
        setTextLook(name, name->palette().color(QPalette::WindowText), 12);
        header->addWidget(name);
    }
    auto* time = new QLabel(framework::formatTime(comment.createTime, QStringLiteral("/"),
                                                  QStringLiteral("MM-dd HH:mm")));
    setTextLook(time, Qt::gray, 12);
    header->addWidget(time);
    header->addStretch();
    column->addLayout(header);
    auto* content = new QLabel(comment.content);
    content->setWordWrap(true);
    content->setContentsMargins(10, 10, 10, 10);
    content->setStyleSheet(
        QStringLiteral("background: rgba(128,128,128,26); border-radius: 10px;"
                       " border-top-left-radius: 0px;"));
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(20, 10, 20, 0);
    inset->addWidget(content);
    column->addLayout(inset);
    return box;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        // A nested layout is its own item.
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

}  // namespace

CompletionsCard::CompletionsCard(QString title, models::DwdGptCompletions completion,
                                 std::shared_ptr<models::UserApi> userApi, QWidget* parent)
    : QWidget(parent),
      _title(std::move(title)),
      _completion(std::move(completion)),
      _userApi(std::move(userApi)),
      _column(new QVBoxLayout(this)) {
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    rebuild();
}

void CompletionsCard::rebuild() {
    clearLayout(_column);
    // Every change of the completion is shown through here.
    Q_EMIT changed();
    const models::DwdGptCompletions& c = _completion;
    const QString tags = c.tags.value_or(QString());
    if (!tags.isEmpty()) {
        auto* label = new QLabel(tags);
        setTextLook(label, framework::AppColors::mainColor(), 18);
        _column->addWidget(label);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        _column->addWidget(divider);
    }
    if (!c.instruct.value_or(QString()).isEmpty()) {
        _column->addWidget(new framework::AssistantContainer(collapsed(*c.instruct, 1, Qt::black)));
        _column->addSpacing(5);
    }
    auto* inputRow = new QHBoxLayout;
    inputRow->addStretch();
    inputRow->addWidget(
        new framework::UserContainer(collapsed(c.input.value_or(QString()), 2, Qt::white)), 1);
    _column->addLayout(inputRow);
    _output = nullptr;
    if (!c.output.value_or(QString()).isEmpty()) {
        _output = collapsed(c.outputStr(), 4, Qt::black);
        _column->addWidget(new framework::AssistantContainer(_output));
    }
    _column->addSpacing(5);
    if (!c.model.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(tag(c.model));
        row->addWidget(tag(framework::decimalText(c.temperature)));
        row->addStretch();
        auto* score = new QLabel(QString::number(c.score));
        score->setObjectName(QStringLiteral("score"));
        const QColor color = c.score >= 1 ? QColor(Qt::green) : withAlpha(Qt::gray, 0.8);
        score->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
        row->addWidget(score);
        _column->addLayout(row);
    }
    _column->addSpacing(5);
    auto* counts = new QHBoxLayout;
    counts->addWidget(tag(c.createTimeStr()));
    counts->addStretch();
    _good =
        countButton([this] { rate(1, QStringLiteral("赞👍") + _title); },
                    c.good > 0 ? QStringLiteral("thumb_up") : QStringLiteral("thumb_up_outlined"),
                    c.good, c.good > 0 ? withAlpha(Qt::green, 0.8) : QColor(Qt::gray));
    _bad = countButton(
        [this] { rate(2, QStringLiteral("踩👎") + _title); },
        c.bad > 0 ? QStringLiteral("thumb_down") : QStringLiteral("thumb_down_outlined"), c.bad,
        c.bad > 0 ? QColor(Qt::darkYellow) : QColor(Qt::gray));
    _comment = countButton(
        [this] { toggleComments(); },
        c.comment > 0 ? QStringLiteral("comment") : QStringLiteral("comment_outlined"), c.comment,
        c.comment > 0 ? framework::AppColors::mainColor() : QColor(Qt::gray));
    counts->addWidget(_good);
    counts->addWidget(_bad);
    counts->addWidget(_comment);
    _column->addLayout(counts);
    if (c.commentsExpanded && c.comments) {
        for (const auto& comment : *c.comments) {
            _column->addWidget(commentRow(comment));
            _column->addSpacing(10);
        }
    }
    _input = new CommentInput([this](const QString& text) { sendComment(text); });
    _column->addWidget(_input);
}

void CompletionsCard::rate(qint64 kind, const QString& text) {
    framework::bindTo(
        this, _userApi->addComment(_completion.id, kind, text),
        [this](const models::CommentItemData& reply) {
            _completion.good = reply.good;
            _completion.bad = reply.bad;
            rebuild();
        },
        QStringLiteral("Rating a completion"));
}

void CompletionsCard::toggleComments() {
    _completion.commentsExpanded = !_completion.commentsExpanded;
    rebuild();
    if (!_completion.commentsExpanded ||
        (_completion.comments && !_completion.comments->isEmpty())) {
        return;
    }
    framework::bindTo(
        this, _userApi->queryComments(_completion.id),
        [this](const QList<models::CommentDetailItem>& comments) {
            _completion.comments = comments;
            rebuild();
        },
        QStringLiteral("Loading the comments of a completion"));
}

void CompletionsCard::sendComment(const QString& text) {
    framework::bindTo(
        this, _userApi->addComment(_completion.id, 3, text),
        [this](const models::CommentItemData& reply) {
            _completion.comment = reply.comment;
            _completion.comments = reply.comments;
            rebuild();
        },
        QStringLiteral("Sending a comment on a completion"));
}

void CompletionsCard::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace client
