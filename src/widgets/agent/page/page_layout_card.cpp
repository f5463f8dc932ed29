#include "widgets/agent/page/page_layout_card.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/clock.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "models/agent/page/metric_component.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/page/page_component_widget.h"

namespace widgets {

namespace {

struct CaptureFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Chooses the folder, then encodes and writes off the UI thread; toasts the outcome itself, so
// it does not need the card to be there any more.
QCoro::Task<> saveCapture(std::shared_ptr<framework::FilePicker> picker, QImage image,
                          QString prefix, QWidget* context) {
    try {
        if (!picker) throw CaptureFailure("no folder picker");
        // Awaited by name: g++ 12 destroys a temporary awaited object twice.
        auto pick = picker->pickFolder(context, QStringLiteral("选择保存目录"), {});
        const std::optional<QString> folder = co_await std::move(pick);
        if (!folder) co_return;
        const QString name =
            prefix + QString::number(framework::Clock::nowMs()) + QStringLiteral(".png");
        const QString path = QDir(*folder).filePath(name);
        QFuture<QString> written = QtConcurrent::run([image = std::move(image), path] {
            return SectionedLayoutCard::encodeAndWrite(image, path);
        });
        const QString error = co_await written;
        if (!error.isEmpty()) throw CaptureFailure(error.toStdString());
        framework::Application::toast(QStringLiteral("截图已保存：") + name);
    } catch (const std::exception& e) {
        framework::Application::toast(QStringLiteral("截图失败：") + QString::fromUtf8(e.what()));
    }
}

// Exactly a metric: a component derived from one is laid out on its own.
bool isMetric(const models::PageComponentBase& component) {
    return typeid(component) == typeid(models::MetricComponent);
}

}  // namespace

PageSectionCard::PageSectionCard(models::PageSection section, double width, QWidget* parent)
    : QWidget(parent), _section(std::move(section)) {
    auto* column = cardColumn(this, 0);
    QWidget* metrics = nullptr;
    framework::FlowLayout* flow = nullptr;
    const auto flushMetrics = [&] {
        if (metrics) column->addWidget(metrics);
        metrics = nullptr;
        flow = nullptr;
    };
    for (const auto& component : std::as_const(_section.components)) {
        if (component && isMetric(*component)) {
            if (!metrics) {
                metrics = new QWidget;
                flow = new framework::FlowLayout(8, 8, metrics);
            }
            flow->addWidget(new PageComponentWidget(component, width));
            continue;
        }
        flushMetrics();
        column->addWidget(new PageComponentWidget(component, width));
        column->addSpacing(8);
    }
    flushMetrics();
}

SectionedLayoutCard::SectionedLayoutCard(const models::SectionedLayout& layout, double width,
                                         Look look, std::shared_ptr<framework::FilePicker> picker,
                                         QWidget* parent)
    : QWidget(parent), _width(width), _look(std::move(look)), _picker(std::move(picker)) {
    setLayout(layout);
}

QString SectionedLayoutCard::encodeAndWrite(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) return QStringLiteral("图像数据为空");
    try {
        framework::writeFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

QImage SectionedLayoutCard::renderArea(QWidget* area) {
    const QSize size = area->size() * 2;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    area->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void SectionedLayoutCard::setLayout(const models::SectionedLayout& layout) {
    _titleText = layout.title;
    auto* column = new QWidget;
    auto* main = cardColumn(column, 8);
    auto* titleHolder = new QWidget(column);
    _titleHost = cardColumn(titleHolder, 0);
    _title = nullptr;
    main->addWidget(titleHolder);
    refreshTitle();
    if (layout.subtitle && !layout.subtitle->isEmpty()) {
        main->addWidget(cardLabel(*layout.subtitle, cardStyle(13, QColor(0x9E, 0x9E, 0x9E))));
    }

    _captureArea = new QWidget(column);
    _captureArea->setAutoFillBackground(true);
    QPalette palette = _captureArea->palette();
    palette.setColor(QPalette::Window, Qt::white);
    _captureArea->setPalette(palette);
    auto* area = cardColumn(_captureArea, 0);
    if (layout.summary && !layout.summary->isEmpty()) {
        area->addWidget(_buildSummary(*layout.summary));
        area->addSpacing(8);
    }
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        const models::PageSection& section = layout.sections[i];
        if (section.onlyTitle()) continue;
        if (i > 0) area->addSpacing(12);
        area->addWidget(_buildSectionWrapper(section));
    }
    main->addWidget(_captureArea);
    _body = setCardBody(this, _body, new framework::CommonContainer(column, _width));
}

void SectionedLayoutCard::refreshTitle() {
    if (_title) {
        _title->hide();
        _title->deleteLater();  // the tap that got here may still be on its way out of it
    }
    _title = new AgentCardTitle(
        _look.icon, false, _titleText.value_or(_look.defaultTitle),
        {.actionIcon = _capturing ? QStringLiteral("hourglass_empty") : QStringLiteral("image"),
         .onAction = [this] { _captureAndSave(); }});
    _titleHost->addWidget(_title);
}

QWidget* SectionedLayoutCard::_buildSummary(const QString& summary) const {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    const QColor main = framework::AppColors::mainColor();
    h->addWidget(cardIcon(QStringLiteral("summarize"), main, 18), 0, Qt::AlignTop);
    h->addWidget(cardLabel(summary, cardStyle(13, main)), 1);
    framework::BoxDecoration d;
    d.fill = [main] { return framework::colorWithAlpha(main, 20); };
    d.radii = framework::CornerRadii::all(8);
    d.padding = QMargins(12, 10, 12, 10);
    return new framework::DecoratedBox(row, d);
}

QWidget* SectionedLayoutCard::_buildSectionWrapper(const models::PageSection& section) const {
    framework::BoxDecoration d;
    d.fill = [] { return QColor(0xFA, 0xFA, 0xFA); };
    d.radii = framework::CornerRadii::all(8);
    d.padding = QMargins(12, 12, 12, 12);
    if (_look.borderedSections) {
        d.borderColor = QColor(0xE0, 0xE0, 0xE0);
        d.borderWidths = QMargins(1, 1, 1, 1);
    }
    return new framework::DecoratedBox(new PageSectionCard(section, _width), d);
}

void SectionedLayoutCard::_captureAndSave() {
    if (_capturing) return;
    _capturing = true;
    refreshTitle();
    const auto finish = [this] {
        _capturing = false;
        refreshTitle();
    };
    if (!_captureArea || !_captureArea->isVisible()) {
        framework::Application::toast(QStringLiteral("截图失败：无法获取组件"));
        finish();
        return;
    }
    QImage image = renderArea(_captureArea);
    if (image.isNull()) {
        framework::Application::toast(QStringLiteral("截图失败：图像数据为空"));
        finish();
        return;
    }
    framework::bindTo(this, saveCapture(_picker, std::move(image), _look.filePrefix, this), finish,
                      QStringLiteral("layout capture"));
}

PageLayoutCard::PageLayoutCard(const models::PageLayout& layout, double width,
                               std::shared_ptr<framework::FilePicker> picker, QWidget* parent)
    : SectionedLayoutCard(
          layout, width,
          {QStringLiteral("智能报告"), QStringLiteral("article"), false, QStringLiteral("report_")},
          std::move(picker), parent) {}

ProfileLayoutCard::ProfileLayoutCard(const models::ProfileLayout& layout, double width,
                                     std::shared_ptr<framework::FilePicker> picker, QWidget* parent)
    : SectionedLayoutCard(
          layout, width,
          {QStringLiteral("用户画像"), QStringLiteral("person"), true, QStringLiteral("profile_")},
          std::move(picker), parent) {}

}  // namespace widgets
