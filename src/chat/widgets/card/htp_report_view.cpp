#include "chat/widgets/card/htp_report_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/widgets/card/media_picture_cards.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setPixelSize(16);
    f.setBold(true);
    label->setFont(f);
    return label;
}

QCoro::Task<QImage> loadDrawing(QString url, QString base64) {
    const std::optional<QByteArray> bytes = co_await cardPictureBytes(
        std::move(url), base64.isEmpty() ? std::nullopt : std::optional<QString>(base64));
    if (!bytes) co_return QImage();
    co_return co_await framework::decodeImage(*bytes);
}

}  // namespace

HtpReportView::HtpReportView(HtpEditorArgs args, QWidget* parent)
    : QScrollArea(parent), _args(std::move(args)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const auto& data = _args.report.data;
    if (!data.url.isEmpty() || !data.base64.isEmpty()) {
        _drawing = new CardPicture(4.0 / 3.0);
        _drawing->setMaxHeight(320);
        column->addWidget(_drawing, 0, Qt::AlignHCenter);
        framework::bindTo(
            this, loadDrawing(data.url, data.base64),
            [this](QImage image) { _drawing->setImage(std::move(image)); },
            QStringLiteral("drawing"));
    }
    const struct {
        const char* title;
        std::optional<QString> text;
    } sections[] = {{"绘画特征", _args.report.feature},
                    {"初步分析", _args.report.insight},
                    {"分析报告", _args.report.report}};
    for (const auto& s : sections) {
        column->addWidget(heading(QString::fromUtf8(s.title)));
        auto* body = new QLabel(s.text.value_or(QString()));
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body);
        _sections.append(body);
    }
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    if (_args.onRegenerate) {
        _regenerate = new QPushButton(QStringLiteral("重新生成"));
        connect(_regenerate, &QPushButton::clicked, this, [this] {
            const QString feature = _args.report.feature.value_or(QString());
            if (!feature.isEmpty()) _args.onRegenerate(feature);
        });
        buttons->addWidget(_regenerate);
    }
    if (_args.onNext) {
        _next = new QPushButton(QStringLiteral("下一步"));
        _next->setDefault(true);
        connect(_next, &QPushButton::clicked, this, [this] { _args.onNext(); });
        buttons->addWidget(_next);
    }
    column->addLayout(buttons);
    setWidget(content);
}

QStringList HtpReportView::sectionTexts() const {
    QStringList texts;
    for (const QLabel* label : _sections) texts << label->text();
    return texts;
}

}  // namespace chat
