#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/nodes/category_item_data.h"
#include "models/report/user_report.h"
#include "widgets/visual/htp_print_document.h"

class QCheckBox;
class QComboBox;
class QPrinter;
class QPrintPreviewWidget;

namespace framework {
class AppApi;
}

namespace widgets {

// The printout of a drawing report: a preview of the document (A4 at first, or Letter), the
// switch "打印图片" and "打印", which opens the system's print dialog for the document
// "房树人测评报告单_<yyyyMMddHHmm>.pdf". The drawing's address comes from `files` (not null)
// and it is loaded once; a laid-out document is kept per page format and switch. The QR code
// encodes the setting "htp_feedback_survey_url". UI thread only.
class HtpPrinting : public QWidget {
    Q_OBJECT

public:
    enum class Format { a4, letter };

    HtpPrinting(std::shared_ptr<framework::AppApi> files, models::HtpReport report,
                models::ReportExtend extend, QString kvs, qint64 createTime, qint64 reportId,
                QWidget* parent = nullptr);
    ~HtpPrinting() override;

    // Opens the printout in the dialog "打印报告", 600 wide and 900 high, or less high where the
    // window leaves less room; completes when it closes.
    static QCoro::Task<> open(QWidget* context, std::shared_ptr<framework::AppApi> files,
                              models::HtpReport report, models::ReportExtend extend, QString kvs,
                              qint64 createTime, qint64 reportId);

    // The name shown in the print dialog, and the same name fit for a file.
    static QString documentName(qint64 createTime);
    static QString fileNameOf(const QString& documentName);

    // The document for one page format with the current switch, laid out once per pair.
    const HtpPrintDocument& document(Format format);
    QByteArray _generatePdf(Format format) { return document(format).pdf(); }

    // 600 × 900.
    QSize sizeHint() const override;

    bool printsPicture() const;
    void setPrintsPicture(bool on);
    bool hasPicture() const { return !_picture.isNull(); }
    Format previewFormat() const;
    const std::optional<models::CategoryItemData>& numberEntry() const { return _numberEntry; }
    QPrintPreviewWidget* preview() const { return _preview; }

    // Opens the system's print dialog; prints when it is accepted.
    QCoro::Task<> print();

private:
    void loadPicture();
    void refreshPreview();

    std::shared_ptr<framework::AppApi> _files;
    models::HtpReport _report;
    models::ReportExtend _extend;
    qint64 _createTime;
    qint64 _reportId;
    QList<models::CategoryItemData> _entries;
    std::optional<models::CategoryItemData> _numberEntry;
    QImage _picture;
    QMap<QPair<int, bool>, std::shared_ptr<HtpPrintDocument>> _documents;
    std::unique_ptr<QPrinter> _printer;
    QPrintPreviewWidget* _preview = nullptr;
    QComboBox* _format = nullptr;
    QCheckBox* _switch = nullptr;
};

}  // namespace widgets
