#include "widgets/visual/htp_printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/network/http/app_api.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/dialogs.h"
#include "widgets/visual/htp_entries.h"

namespace widgets {

namespace {

const QString kNumberKey = QStringLiteral("htpUserNumber");

QPageLayout layoutOf(HtpPrinting::Format format) {
    return format == HtpPrinting::Format::letter ? HtpPrintDocument::letterLayout()
                                                 : HtpPrintDocument::a4Layout();
}

}  // namespace

HtpPrinting::HtpPrinting(std::shared_ptr<framework::AppApi> files, models::HtpReport report,
                         models::ReportExtend extend, QString kvs, qint64 createTime,
                         qint64 reportId, QWidget* parent)
    : QWidget(parent),
      _files(std::move(files)),
      _report(std::move(report)),
      _extend(std::move(extend)),
      _createTime(createTime),
      _reportId(reportId),
      _printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    _entries = decodeHtpEntries(kvs);
    for (const auto& entry : _entries) {
        if (entry.key == kNumberKey) _numberEntry = entry;
    }
    _printer->setPageLayout(HtpPrintDocument::a4Layout());

    auto* layout = new QVBoxLayout(this);
    _preview = new QPrintPreviewWidget(_printer.get(), this);
    _preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { document(previewFormat()).paint(*printer); });
    layout->addWidget(_preview, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    _format = new QComboBox(this);
    _format->addItem(QStringLiteral("A4"), int(Format::a4));
    _format->addItem(QStringLiteral("Letter"), int(Format::letter));
    connect(_format, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
    row->addWidget(_format);
    _switch = new QCheckBox(QStringLiteral("打印图片"), this);
    connect(_switch, &QCheckBox::toggled, this, [this] { refreshPreview(); });
    row->addWidget(_switch);
    auto* print = new QPushButton(QStringLiteral("打印"), this);
    print->setIcon(framework::kitIcon(QStringLiteral("picture_as_pdf"), Qt::white, 18));
    print->setProperty("kitRole", "primary");
    connect(print, &QPushButton::clicked, this, [this] {
        framework::bindTo(
            this, this->print(), [] {}, QStringLiteral("report printing"));
    });
    row->addWidget(print);
    layout->addLayout(row);

    loadPicture();
}

HtpPrinting::~HtpPrinting() = default;

QCoro::Task<> HtpPrinting::open(QWidget* context, std::shared_ptr<framework::AppApi> files,
                                models::HtpReport report, models::ReportExtend extend, QString kvs,
                                qint64 createTime, qint64 reportId) {
    auto* printing = new HtpPrinting(std::move(files), std::move(report), std::move(extend),
                                     std::move(kvs), createTime, reportId);
    // A window lower than the box shrinks the preview, never the print row below it.
    printing->setFixedWidth(600);
    printing->setMaximumHeight(900);
    co_await framework::showCustomAlertDialog(printing, context, QStringLiteral("打印报告"));
}

QSize HtpPrinting::sizeHint() const { return {600, 900}; }

QString HtpPrinting::documentName(qint64 createTime) {
    return QStringLiteral("房树人测评报告单_") +
           framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("yyyyMMddHHmm")) +
           QStringLiteral(".pdf");
}

QString HtpPrinting::fileNameOf(const QString& documentName) {
    QString name = documentName;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name;
}

bool HtpPrinting::printsPicture() const { return _switch->isChecked(); }

void HtpPrinting::setPrintsPicture(bool on) { _switch->setChecked(on); }

HtpPrinting::Format HtpPrinting::previewFormat() const {
    return Format(_format->currentData().toInt());
}

const HtpPrintDocument& HtpPrinting::document(Format format) {
    // Without a loaded drawing the switch changes nothing, so both keys share one layout.
    const bool withPicture = printsPicture() && !_picture.isNull();
    std::shared_ptr<HtpPrintDocument>& cached = _documents[{int(format), withPicture}];
    if (!cached) {
        HtpPrintContent content;
        content.reportId = _reportId;
        content.createTime = _createTime;
        content.reportText = _report.report;
        content.entries = _entries;
        content.numberEntry = _numberEntry;
        if (withPicture) content.picture = _picture;
        content.surveyUrl =
            framework::DeploymentSettings::value(QStringLiteral("htp_feedback_survey_url"));
        cached = std::make_shared<HtpPrintDocument>(std::move(content), layoutOf(format));
    }
    return *cached;
}

void HtpPrinting::refreshPreview() {
    _printer->setPageLayout(layoutOf(previewFormat()));
    _preview->updatePreview();
}

void HtpPrinting::loadPicture() {
    if (_report.data.url.isEmpty()) return;
    framework::bindTo(
        this, _files->getOssFilePath(_report.data.url),
        [this](QString address) {
            framework::bindTo(
                this, framework::NetworkImageCache::instance().fetch(std::move(address)),
                [this](const std::optional<QByteArray>& bytes) {
                    if (!bytes) return;
                    framework::bindTo(
                        this, decodeHtpPictureOffThread(*bytes),
                        [this](QImage image) {
                            _picture = std::move(image);
                            _documents.clear();
                            if (printsPicture()) refreshPreview();
                        },
                        QStringLiteral("report drawing decode"));
                },
                QStringLiteral("report drawing download"));
        },
        QStringLiteral("report drawing address"));
}

QCoro::Task<> HtpPrinting::print() {
    const QString name = documentName(_createTime);
    _printer->setDocName(name);
    if (_printer->outputFormat() == QPrinter::PdfFormat) {
        _printer->setOutputFileName(fileNameOf(name));
    }
    // A child: gone with the printout, which ends the wait below.
    auto* dialog = new QPrintDialog(_printer.get(), this);
    dialog->open();
    if (!co_await framework::signalOrGone(dialog, &QDialog::finished)) co_return;
    const bool accepted = dialog->result() == QDialog::Accepted;
    dialog->deleteLater();
    if (!accepted) co_return;
    const QSizeF chosen = _printer->pageLayout().pageSize().size(QPageSize::Point);
    const bool letter = chosen == QPageSize(QPageSize::Letter).size(QPageSize::Point);
    document(letter ? Format::letter : Format::a4).paint(*_printer);
    _printer->setPageLayout(layoutOf(previewFormat()));
}

}  // namespace widgets
