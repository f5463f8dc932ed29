#include "chat/widgets/panel/result_panels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/data/network/network_image_cache.h"
#include "framework/platform/linear_progress_bar.h"
#include "framework/platform/owner_bound.h"
#include "models/messages/report_messages.h"

namespace chat {

namespace {

constexpr qint64 kMaxIconBytes = 512 * 1024;

QLabel* heading(const QString& text, bool centred) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (centred) label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* bold(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QLabel* plain(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QFrame* card() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("panelCard"));
    frame->setStyleSheet(
        QStringLiteral("#panelCard { background: #F5F5F7; border-radius: 12px; }"));
    return frame;
}

// A category's icon: drawn from the SVG once it arrived, empty before and on failure.
class CategoryIcon : public QWidget {
public:
    explicit CategoryIcon(const QString& address) {
        setFixedSize(48, 48);
        if (address.isEmpty()) return;
        framework::bindTo(
            this,
            framework::NetworkImageCache::instance().fetch(address, {}, nullptr, kMaxIconBytes),
            [this](std::optional<QByteArray> bytes) {
                if (bytes) _renderer.load(*bytes);
                update();
            },
            QStringLiteral("summary icon"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_renderer.isValid()) return;
        QPainter p(this);
        _renderer.render(&p, QRectF(rect()));
    }

private:
    QSvgRenderer _renderer;
};

}  // namespace

QuizReportPanel::QuizReportPanel(std::shared_ptr<models::DimsReportMessage> message,
                                 std::function<void()> done, QWidget* parent)
    : BottomPanel(500, true, parent) {
    for (const models::DimSettleQuizItemData& dim : message->dims) {
        QFrame* frame = card();
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(heading(dim.result, false));
        auto* bar = new framework::LinearProgressBar(8, QColor::fromRgba(0xFF438AFF),
                                                     QColor::fromRgba(0xFFE5E5EA));
        bar->setObjectName(QStringLiteral("dimScore"));
        bar->setPercent(std::clamp(double(dim.score) / 100.0, 0.0, 1.0));
        layout->addWidget(bar);
        layout->addWidget(plain(dim.explain));
        column()->addWidget(frame);
    }
    column()->addStretch();
    _confirm = addConfirm();
    connect(_confirm, &QPushButton::clicked, this, [done] {
        if (done) done();
    });
}

SummaryPanel::SummaryPanel(std::shared_ptr<models::SummaryMessage> message,
                           QList<models::CategoryItemData> categories, std::function<void()> done,
                           QWidget* parent)
    : BottomPanel(500, true, parent) {
    column()->addWidget(heading(message->info.get() ? message->info->text : QString(), true));
    for (const models::CategoryItemData& category : categories) {
        QFrame* frame = card();
        auto* row = new QHBoxLayout(frame);
        row->addWidget(new CategoryIcon(category.icon));
        auto* texts = new QVBoxLayout;
        texts->addWidget(plain(category.text.value_or(QString())));
        texts->addWidget(bold(category.valueText()));
        row->addLayout(texts, 1);
        column()->addWidget(frame);
    }
    column()->addStretch();
    _confirm = addConfirm();
    connect(_confirm, &QPushButton::clicked, this, [done] {
        if (done) done();
    });
}

RecordsPanel::RecordsPanel(QList<models::RecordItemData> records, std::function<void()> done,
                           QWidget* parent)
    : BottomPanel(500, true, parent) {
    column()->addWidget(heading(QStringLiteral("结果"), true));
    for (const models::RecordItemData& record : records) {
        QFrame* frame = card();
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(bold(record.text));
        layout->addWidget(plain(record.content));
        column()->addWidget(frame);
    }
    column()->addStretch();
    _confirm = addConfirm();
    connect(_confirm, &QPushButton::clicked, this, [done] {
        if (done) done();
    });
}

}  // namespace chat
