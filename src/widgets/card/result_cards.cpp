#include "widgets/card/result_cards.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "framework/config/application.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/percent_ring.h"
#include "framework/utils/date_utils.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "widgets/card/report_card_frame.h"

namespace widgets {

namespace {

const QColor kBrand(0x43, 0x8A, 0xFF);
const QColor kGrey54(0, 0, 0, 138);

QLabel* cardText(const QString& text, int pixelSize, const QColor& color,
                 QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

QWidget* padded(QWidget* body) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 20, 10, 0);
    layout->addWidget(body);
    return box;
}

void holdIn(QWidget* owner, QWidget* frame) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace

QString SummaryCard::linkText(const models::CategoryItemData& category) {
    const QString value = category.valueText();
    if (!category.label || *category.label == value) return value;
    return *category.label + QStringLiteral("（") + value + QStringLiteral("）");
}

SummaryCard::SummaryCard(models::UserSummary summary, std::function<void(qint64)> onEdit,
                         QWidget* parent)
    : QWidget(parent) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    QList<models::CategoryItemData> categories;
    try {
        categories = summary.categories();
    } catch (const std::exception& e) {
        qWarning("Summary categories (non-fatal): %s", e.what());
    }
    for (const models::CategoryItemData& category : categories) {
        auto* row = new QHBoxLayout;
        row->setAlignment(Qt::AlignTop);
        if (!category.icon.isEmpty()) {
            row->addWidget(new framework::CommonImageView(category.icon, std::nullopt, std::nullopt,
                                                          40, 40, 5, framework::BoxFit::fill));
            row->addSpacing(10);
        }
        auto* texts = new QVBoxLayout;
        texts->addWidget(
            cardText(category.text.value_or(QString()), 16, kGrey54, QFont::ExtraBold));
        texts->addSpacing(5);
        auto* link = new QPushButton(linkText(category));
        link->setObjectName(QStringLiteral("summaryLink"));
        link->setFlat(true);
        link->setStyleSheet(QStringLiteral("color: #438AFF; font-size: 14px; text-align: left;"));
        if (onEdit) {
            connect(link, &QPushButton::clicked, this,
                    [onEdit, id = category.nodeId] { onEdit(id); });
        }
        texts->addWidget(link);
        row->addLayout(texts, 1);
        column->addLayout(row);
        column->addSpacing(10);
    }
    // The rows keep their heights at the top of the 300 high column; stretched, they stood apart.
    column->addStretch(1);
    QWidget* body = list;
    if (onEdit) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(list);
        scroll->setFixedHeight(300);
        body = scroll;
    }
    QList<QWidget*> trailing;
    if (onEdit) {
        QPushButton* edit = ReportCardFrame::footerButton(QStringLiteral("修改"));
        connect(edit, &QPushButton::clicked, this, [onEdit] { onEdit(-1); });
        trailing = {ReportCardFrame::spacer(10, 1), edit, ReportCardFrame::spacer(10, 1)};
    } else {
        trailing = {ReportCardFrame::spacer(1, 30)};
    }
    holdIn(this, new ReportCardFrame(padded(body), summary.createTimeStr(), trailing,
                                     {std::nullopt, onEdit ? 10.0 : 5.0, {}, false, summary.text}));
}

double QuizSettleCard::fillOf(double original, double total) {
    const double fraction = original / total;
    if (std::isnan(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

QuizSettleCard::QuizSettleCard(models::UserQuiz quiz, double width, double margin,
                               std::function<void()> onDetail, QWidget* parent)
    : QWidget(parent) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    QList<models::QuizSettleItemData> items;
    try {
        items = quiz.settleItems();
    } catch (const std::exception& e) {
        qWarning("Settled dimensions (non-fatal): %s", e.what());
    }
    for (const models::QuizSettleItemData& item : items) {
        auto* row = new QHBoxLayout;
        auto* ring = new framework::PercentRing(40, 10);
        ring->setObjectName(QStringLiteral("settleRing"));
        ring->setColors(Qt::white, kBrand);
        ring->setRoundCap(true);
        ring->setPercent(fillOf(item.original, item.originalTotal));
        auto* centre =
            new QLabel(QStringLiteral("<span style='font-size:22px;font-weight:bold'>%1</span>"
                                      "<span style='font-size:16px'>分</span>")
                           .arg(framework::decimalText(item.original)),
                       ring);
        centre->setObjectName(QStringLiteral("settleScore"));
        centre->setAlignment(Qt::AlignCenter);
        centre->setGeometry(0, 0, ring->sizeHint().width(), ring->sizeHint().height());
        row->addWidget(ring);
        row->addSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->addWidget(cardText(item.text, 16, Qt::black, QFont::ExtraBold));
        texts->addSpacing(5);
        auto* detail = new framework::ElidedLabel(
            framework::decimalText(item.original) + QStringLiteral("/") +
                framework::decimalText(item.originalTotal) + QStringLiteral(" ") + item.explain,
            3);
        detail->setObjectName(QStringLiteral("settleDetail"));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    QList<QWidget*> trailing{ReportCardFrame::spacer(1, 40)};
    if (onDetail) {
        QPushButton* detail = ReportCardFrame::footerButton(QStringLiteral("详情"));
        connect(detail, &QPushButton::clicked, this, [onDetail] { onDetail(); });
        trailing << detail << ReportCardFrame::spacer(10, 1);
    }
    holdIn(this, new ReportCardFrame(padded(list), quiz.createTimeStr(), trailing,
                                     {width, margin, {}, false, quiz.text}));
}

StatRecognizeCard::StatRecognizeCard(models::StatRecognizeSimple recognition, QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 5, 10, 0);
    framework::TagContainerOptions tagOptions;
    QColor tint = recognition.color();
    tint.setAlphaF(0.15);
    tagOptions.color = tint;
    auto* keyword = cardText(recognition.keyword, 14, recognition.color(), QFont::Bold);
    keyword->setObjectName(QStringLiteral("recognitionKeyword"));
    column->addWidget(new framework::TagContainer(keyword, tagOptions), 0, Qt::AlignLeft);
    column->addWidget(padded(cardText(recognition.text, 14, Qt::black)));
    holdIn(this,
           new ReportCardFrame(body, recognition.createTimeStr(), {ReportCardFrame::spacer(1, 30)},
                               {std::nullopt, 5, {}, false, std::nullopt}));
}

bool UserReportCard::isAvailable(const models::UserReport& report) {
    if (report.type != 102) return true;
    if (!report.contents || report.contents->isEmpty()) return false;
    try {
        const models::PsyReportData data =
            models::PsyReportData::fromJson(framework::json::parse(*report.contents));
        if (data.localPath.isEmpty()) return false;
        qDebug().noquote() << QStringLiteral("本地文件夹: ") + data.localPath;
        const QString canonical = QFileInfo(data.localPath).canonicalFilePath();
        return !canonical.isEmpty() && QFileInfo(canonical).isDir();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("发生错误 ") + QString::fromUtf8(e.what());
        return false;
    }
}

UserReportCard::UserReportCard(models::UserReport report, double width, double margin,
                               std::function<void(const models::UserReport&)> onView,
                               QWidget* parent)
    : QWidget(parent), _report(std::move(report)), _available(isAvailable(_report)) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    if (_report.img && !_report.img->isEmpty()) {
        auto* picture = new framework::CommonImageView(*_report.img, std::nullopt, std::nullopt, 64,
                                                       64, 32, framework::BoxFit::fill);
        row->addWidget(padded(picture));
    }
    auto* title = cardText(_report.text, 18, Qt::black, QFont::ExtraBold);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    _view = ReportCardFrame::footerButton(QStringLiteral("查看"), _available);
    connect(_view, &QPushButton::clicked, this, [this, onView = std::move(onView)] {
        if (_available) {
            onView(_report);
        } else {
            framework::Application::eventBus().emit(framework::EventType::toast,
                                                    QStringLiteral("本地数据不存在,无法查看"));
        }
    });
    holdIn(this, new ReportCardFrame(
                     body, _report.createTimeStr(),
                     {ReportCardFrame::spacer(1, 40), _view, ReportCardFrame::spacer(10, 1)},
                     {width, margin, {}, false, std::nullopt}));
}

}  // namespace widgets
