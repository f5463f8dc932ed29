#include "client/features/export/user/user_data_record_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include "client/data/export/export_logging.h"
#include "client/features/common/record_picture.h"
#include "framework/components/quiz_percent_indicator.h"
#include "framework/constants/app_colors.h"
#include "framework/core/json/value_text.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "models/report/user_report.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace client {

namespace {

constexpr int kRecordPictureSize = 24;
constexpr int kQuizNamesWidth = 120;
constexpr int kQuizTimeWidth = 110;

QString recordNames(const std::optional<QString>& subject, const std::optional<QString>& author) {
    return subject.value_or(QStringLiteral("未入组")) + u'/' +
           author.value_or(QStringLiteral("无"));
}

QString recordGreyStyle() {
    return QStringLiteral("color: %1;")
        .arg(framework::AppTheme::tokens().kit.grey.name(QColor::HexRgb));
}

// One line, `width` wide, or as wide as its text for a width of 0. (An elided label's own policy
// leaves its width to the row, which lays it out as if it had none.)
framework::ElidedLabel* recordLabel(const QString& text, const QString& style, int width,
                                    QWidget* parent) {
    auto* label = new framework::ElidedLabel(text, 1, parent);
    label->setStyleSheet(style);
    if (width > 0) {
        label->setFixedWidth(width);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    } else {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    return label;
}

// The settle items side by side, scrolled sideways when they do not fit.
QScrollArea* settleRow(const QList<models::QuizSettleItemData>& items, QList<QLabel*>& texts,
                       QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const models::QuizSettleItemData& item : items) {
        row->addWidget(
            new framework::QuizPercentIndicator(item.original, item.originalTotal, 8, 3, 1));
        auto* text = new QLabel(framework::json::realText(item.original) + u'/' +
                                framework::json::realText(item.originalTotal));
        text->setStyleSheet(recordGreyStyle());
        row->addWidget(text);
        row->addSpacing(6);
        texts.append(text);
    }
    row->addStretch(1);
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    scroll->setFixedHeight(content->sizeHint().height());
    return scroll;
}

}  // namespace

UserDataRecordCard::Line UserDataRecordCard::lineOf(const models::UserQuizSimple& quiz) {
    QList<models::QuizSettleItemData> items;
    try {
        items = quiz.settleItems();
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote()
            << "Unreadable settle items of result" << quiz.id << ":" << e.what();
    }
    return {.img = quiz.img,
            .text = quiz.text,
            .names = recordNames(quiz.twinName, quiz.userName),
            .time = quiz.createTimeStr(),
            .settleItems = std::move(items)};
}

UserDataRecordCard::Line UserDataRecordCard::lineOf(const models::UserSummarySimple& summary) {
    return {.img = summary.framework::UserData::img,
            .text = summary.text,
            .names = recordNames(summary.archiveName, summary.userName),
            .time = summary.createTimeStr(),
            .settleItems = std::nullopt};
}

UserDataRecordCard::Line UserDataRecordCard::lineOf(const models::UserReport& report) {
    return {.img = report.framework::UserData::img,
            .text = report.text,
            .names = recordNames(report.archiveName, report.userName),
            .time = report.createTimeStr(),
            .settleItems = std::nullopt};
}

UserDataRecordCard::UserDataRecordCard(const Line& line, std::function<void()> onOpen,
                                       QWidget* parent)
    : framework::CommonContainer(new QWidget, 0, {.margin = 4}, parent),
      _questionnaire(line.settleItems.has_value()) {
    QWidget* body = child();
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(recordPicture(line.img, kRecordPictureSize, body));
    _text = new framework::ElidedLabel(line.text, 1, body);
    if (_questionnaire) {
        // Its width follows the window (fitText).
        _text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(_text);
        if (line.settleItems->isEmpty()) {
            row->addStretch(1);
        } else {
            row->addWidget(settleRow(*line.settleItems, _settleTexts, body), 1);
        }
    } else {
        row->addWidget(_text, 1);
    }
    QColor nameColor = framework::AppColors::mainColor();
    nameColor.setAlphaF(0.8f);
    _names =
        recordLabel(line.names, QStringLiteral("color: %1;").arg(nameColor.name(QColor::HexArgb)),
                    _questionnaire ? kQuizNamesWidth : 0, body);
    row->addWidget(_names);
    _time = recordLabel(line.time, recordGreyStyle(), _questionnaire ? kQuizTimeWidth : 0, body);
    row->addWidget(_time);
    _open = new QToolButton(body);
    _open->setIcon(framework::kitIcon(QStringLiteral("chevron_right"),
                                      framework::AppTheme::tokens().kit.grey, 20));
    _open->setAutoRaise(true);
    _open->setAccessibleName(QStringLiteral("查看"));
    connect(_open, &QToolButton::clicked, this, std::move(onOpen));
    row->addWidget(_open);
    fitText();
}

void UserDataRecordCard::resizeEvent(QResizeEvent* event) {
    framework::CommonContainer::resizeEvent(event);
    fitText();
}

void UserDataRecordCard::fitText() {
    // The window's width, not the card's: the card is resized whenever the window is. A card not
    // yet placed has no window to measure.
    if (_questionnaire && window() != this) _text->setFixedWidth(qMax(1, window()->width() / 4));
}

}  // namespace client
