#include "agent/dataset/dataset_screen.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <cmath>

#include "agent/dataset/message/dataset_row_cards.h"
#include "agent/dataset/scripts/dataset_export_worker.h"
#include "agent/dataset/scripts/dataset_import_worker.h"
#include "agent/dataset/scripts/dataset_sheets.h"
#include "agent/dataset/scripts/dataset_worker_thread.h"
#include "framework/config/application.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/modal_layer_dialog.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/dialogs.h"
#include "models/api/dataset_api.h"
#include "models/api/rag_api.h"

namespace agent {

namespace {

struct TargetFormat {
    const char* label;
    int code;
};
constexpr TargetFormat kTargets[] = {
    {"TEXT", 0},           {"PRE-Train", 1},  {"SFT-OpenAI", 10}, {"SFT-Alpaca", 11},
    {"SFT-ShareGPT", 12},  {"SFT-KTO", 13},   {"SFT-4V", 14},     {"RLHF-Base", 20},
    {"RLHF-ShareGPT", 21}, {"RAG-Chunk", 30},
};

void toast(const QString& text) { framework::Application::toast(text); }

QLineEdit* titleField(const QString& hint, int width, QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setFixedWidth(width);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QPushButton* button(const QString& text, QWidget* parent, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The clean question: nothing typed in it, so a press beside it closes it as "取消" does.
class DatasetCleanDialog : public framework::ModalLayerDialog {
public:
    using ModalLayerDialog::ModalLayerDialog;

protected:
    void pressedOutside() override { reject(); }
};

// The percentage with at least one decimal place: 0.0, 33.33, 100.0.
QString progressText(double progress) {
    QString text = QString::number(progress, 'f', 2);
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    return text;
}

}  // namespace

DatasetScreen::DatasetScreen(qint64 datasetId, Services services, QWidget* parent)
    : QWidget(parent), _datasetId(datasetId), _services(std::move(services)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->addWidget(buildTitleBar());
    column->addWidget(buildToolRow());
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    _bodyText = new QLabel(body);
    _bodyText->setObjectName(QStringLiteral("datasetBodyText"));
    _bodyText->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(_bodyText);
    _cards = new QWidget(body);
    _cardColumn = new QVBoxLayout(_cards);
    _cardColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(_cards);
    _paginator = new framework::Paginator(framework::Paginator::Style::DropDown, body);
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshData(index + 1, _keywords->text()); });
    bodyColumn->addWidget(_paginator, 0, Qt::AlignHCenter);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    refreshData(1, QString());
}

DatasetScreen::~DatasetScreen() {
    if (_importThread) _importThread->requestInterruption();
    if (_exportThread) _exportThread->requestInterruption();
}

QWidget* DatasetScreen::buildTitleBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new framework::BackArrowButton(bar));
    _title = new QLabel(QStringLiteral("数据操控台"), bar);
    _title->setObjectName(QStringLiteral("datasetTitle"));
    _title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    row->addWidget(_title, 1);
    _attribute = titleField(QStringLiteral("属性"), 80, bar, "datasetAttribute");
    _minLength = titleField(QStringLiteral("最小长度"), 80, bar, "datasetMinLength");
    _maxLength = titleField(QStringLiteral("最大长度"), 80, bar, "datasetMaxLength");
    _keywords = titleField(QStringLiteral("输入关键词(多个空格隔开)"), 200, bar, "datasetKeywords");
    for (QLineEdit* field : {_attribute, _minLength, _maxLength, _keywords}) row->addWidget(field);
    _search = button(QStringLiteral("搜索"), bar, "datasetSearch");
    connect(_search, &QPushButton::clicked, this, [this] { refreshData(1, _keywords->text()); });
    connect(_keywords, &QLineEdit::returnPressed, _search, &QPushButton::click);
    _clean = button(QStringLiteral("清理"), bar, "datasetClean");
    connect(_clean, &QPushButton::clicked, this, &DatasetScreen::startClean);
    _delete = button(QStringLiteral("删除"), bar, "datasetDelete");
    connect(_delete, &QPushButton::clicked, this, &DatasetScreen::deletePage);
    _import = button(QStringLiteral("导入"), bar, "datasetImport");
    connect(_import, &QPushButton::clicked, this, &DatasetScreen::startImport);
    _export = button(QStringLiteral("导出"), bar, "datasetExport");
    connect(_export, &QPushButton::clicked, this, &DatasetScreen::startExport);
    _upload = button(QStringLiteral("上传"), bar, "datasetUpload");
    connect(_upload, &QPushButton::clicked, this, &DatasetScreen::startUpload);
    _uploadText = new QLabel(bar);
    _uploadText->setObjectName(QStringLiteral("datasetUploadProgress"));
    for (QWidget* w : std::initializer_list<QWidget*>{_search, _clean, _delete, _import, _export,
                                                      _upload, _uploadText}) {
        row->addWidget(w);
    }
    return bar;
}

QWidget* DatasetScreen::buildToolRow() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    _formatLabel = new QLabel(bar);
    _formatLabel->setObjectName(QStringLiteral("datasetFormat"));
    _formatLabel->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    row->addWidget(_formatLabel);
    _target = new QComboBox(bar);
    _target->setObjectName(QStringLiteral("datasetTarget"));
    for (const TargetFormat& t : kTargets) _target->addItem(QString::fromLatin1(t.label), t.code);
    _target->setCurrentIndex(_target->findData(10));
    row->addWidget(_target);
    _convert = button(QStringLiteral("转换格式"), bar, "datasetConvert");
    connect(_convert, &QPushButton::clicked, this, &DatasetScreen::startConvert);
    row->addWidget(_convert);
    _rewrite = button(QStringLiteral("批量修改"), bar, "datasetRewrite");
    connect(_rewrite, &QPushButton::clicked, this, &DatasetScreen::startRewrite);
    row->addWidget(_rewrite);
    _importText = new QLabel(bar);
    _importText->setObjectName(QStringLiteral("datasetImportText"));
    row->addWidget(_importText);
    _exportText = new QLabel(bar);
    _exportText->setObjectName(QStringLiteral("datasetExportText"));
    row->addWidget(_exportText);
    row->addStretch(1);
    _count = new QLabel(bar);
    _count->setObjectName(QStringLiteral("datasetCount"));
    row->addWidget(_count);
    auto* modes = new QButtonGroup(bar);
    _conversationMode = button(QStringLiteral("对话"), bar, "datasetConversationMode");
    _listMode = button(QStringLiteral("列表"), bar, "datasetListMode");
    for (QPushButton* mode : {_conversationMode, _listMode}) {
        mode->setCheckable(true);
        modes->addButton(mode);
        row->addWidget(mode);
    }
    _conversationMode->setChecked(true);
    connect(_conversationMode, &QPushButton::clicked, this, [this] {
        _viewMode = 0;
        rebuildBody();
    });
    connect(_listMode, &QPushButton::clicked, this, [this] {
        _viewMode = 1;
        rebuildBody();
    });
    return bar;
}

QString DatasetScreen::exportFileName(const QDateTime& localTime, int form) {
    return QStringLiteral("data-") + localTime.toString(QStringLiteral("yyyyMMddHHmm")) +
           (form == 1 ? QStringLiteral(".json") : QStringLiteral(".jsonl"));
}

void DatasetScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded) return;
    _loaded = true;
    QTimer::singleShot(0, this, &DatasetScreen::load);
}

void DatasetScreen::load() {
    if (!_services.datasetApi) return;
    framework::bindTo(
        this, _services.datasetApi->queryStudioDataset(_datasetId),
        [this](models::StudioDataset dataset) {
            _dataset = std::move(dataset);
            updateChrome();
        },
        QStringLiteral("dataset console load"));
}

void DatasetScreen::refreshData(qint64 page, const QString& keywords) {
    QString warning;
    _console.refreshData(
        page, {_attribute->text(), _minLength->text(), _maxLength->text(), keywords}, &warning);
    if (!warning.isEmpty()) toast(warning);
    rebuildBody();
}

void DatasetScreen::rebuildBody() {
    while (QLayoutItem* item = _cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const DatasetPage& page = _console.shown();
    const bool uploading = _uploadProgress >= 0 && _uploadProgress < 100;
    if (_importing) {
        _bodyText->setText(QStringLiteral("导入中..."));
    } else if (page.rows.isEmpty()) {
        _bodyText->setText(QStringLiteral("暂无数据"));
    }
    _bodyText->setVisible(_importing || page.rows.isEmpty());
    _cards->setVisible(!_importing && !page.rows.isEmpty());
    _paginator->setVisible(!_importing && !page.rows.isEmpty());
    if (!_importing) {
        const qint64 base = (page.current - 1) * DatasetConsole::kPageSize;
        for (qsizetype i = 0; i < page.rows.size(); ++i) {
            const std::shared_ptr<models::DatasetMessage> row = page.rows[i];
            DatasetRowCardOptions options;
            options.index = base + i;
            options.lineMode = _viewMode;
            options.onEdited = [this] { _console.rowsEdited(); };
            options.onDelete = [this, row] {
                _console.removeFirstEqual(*row);
                QTimer::singleShot(0, this, [this] { refreshData(1, _keywords->text()); });
            };
            QWidget* card = buildDatasetRowCard(row, std::move(options), _cards);
            card->setEnabled(!uploading);
            _cardColumn->addWidget(card);
        }
        _paginator->setTotal(page.total, page.size);
        _paginator->setCurrentPage(static_cast<int>(page.current - 1));
    }
    updateChrome();
}

void DatasetScreen::updateChrome() {
    if (_dataset) _title->setText(_dataset->name);
    const bool uploading = _uploadProgress >= 0 && _uploadProgress < 100;
    const bool chunks = _console.format() == models::EmbeddingChunk::kType;
    _upload->setVisible(chunks && !uploading);
    _upload->setEnabled(_dataset.has_value());
    _uploadText->setVisible(chunks && uploading);
    _uploadText->setText(QStringLiteral("上传进度: ") + progressText(_uploadProgress) +
                         QLatin1Char('%'));
    _import->setEnabled(_dataset.has_value() && !uploading);
    for (QPushButton* tool : {_clean, _delete, _convert, _rewrite}) tool->setEnabled(!uploading);
    _formatLabel->setText(models::datasetFormatLabel(_console.format()) + QStringLiteral(" to"));
    _importText->setVisible(_importing);
    _importText->setText(QStringLiteral("导入中... ") + QString::number(_importedLines));
    _exportText->setVisible(_exporting);
    _exportText->setText(QStringLiteral("导出中... ") + QString::number(_exportTotal) +
                         QLatin1Char('/') + QString::number(_console.rows().size()));
    _count->setText(QString::number(_console.rows().size()) + QStringLiteral("条"));
}

void DatasetScreen::startImport() {
    if (!_dataset || !_services.filePicker) return;
    framework::bindTo(
        this,
        _services.filePicker->pickOpenFile(
            this, QStringLiteral("选择文件"),
            QStringLiteral("数据文件 (*.json *.jsonl *.txt *.text *.pdf)")),
        [this](std::optional<QString> path) {
            if (!path || !_dataset) return;
            auto* worker = new DatasetImportWorker(
                *path, {_dataset->code, _services.merchant, _services.productLine});
            connect(worker, &DatasetImportWorker::busy, this, [this](bool busy) {
                _importing = busy;
                rebuildBody();
            });
            connect(worker, &DatasetImportWorker::line, this, [this](qint64 line) {
                _importedLines = line;
                updateChrome();
            });
            connect(worker, &DatasetImportWorker::rows, this,
                    [this](std::shared_ptr<const models::DatasetRows> rows) {
                        if (!rows || rows->isEmpty()) return;
                        _console.replaceRows(*rows);
                        refreshData(1, _keywords->text());
                    });
            connect(worker, &DatasetImportWorker::done, this, [](const QString& result) {
                toast(result == QLatin1String("success") ? QStringLiteral("导入成功") : result);
            });
            _importThread = runDatasetWorker(worker);
        },
        QStringLiteral("dataset import file choice"));
}

bool DatasetScreen::refusedWhileExportingOrEmpty() const {
    if (_exporting) {
        toast(QStringLiteral("导出中，请稍后"));
        return true;
    }
    if (_console.rows().isEmpty()) {
        toast(QStringLiteral("无数据"));
        return true;
    }
    return false;
}

void DatasetScreen::startExport() {
    if (refusedWhileExportingOrEmpty()) return;
    QPointer<DatasetScreen> self(this);
    randomExport(this, [self](qint64 count, int form) {
        if (self) self->runExport(count, form);
    });
}

void DatasetScreen::runExport(qint64 count, int form) {
    if (!_services.filePicker) return;
    const QString name = exportFileName(QDateTime::currentDateTime(), form);
    framework::bindTo(
        this,
        _services.filePicker->pickSaveFile(
            this, QStringLiteral("选择文件要保存的位置"), name,
            form == 1 ? QStringLiteral("JSON (*.json)") : QStringLiteral("JSONL (*.jsonl)")),
        [this, count, form](std::optional<QString> path) {
            if (!path) {
                toast(QStringLiteral("未选择"));
                return;
            }
            if (_exporting) {
                toast(QStringLiteral("导出中，请稍后"));
                return;
            }
            auto* worker = new DatasetExportWorker(
                *path,
                DatasetExportWorker::snapshot(_console.keywordSelection(_keywords->text()), count),
                form == 1 ? DatasetExportWorker::Form::jsonArray
                          : DatasetExportWorker::Form::jsonl);
            _exporting = true;
            _exportTotal = 0;
            updateChrome();
            connect(worker, &DatasetExportWorker::done, this, [this](const QString& result) {
                _exporting = false;
                updateChrome();
                toast(result == QLatin1String("success") ? QStringLiteral("导出成功")
                                                         : QStringLiteral("导出失败"));
            });
            _exportThread = runDatasetWorker(worker);
        },
        QStringLiteral("dataset export file choice"));
}

void DatasetScreen::startUpload() {
    if (refusedWhileExportingOrEmpty()) return;
    if (!_dataset || !_services.ragApi) return;
    framework::bindTo(
        this, framework::showConfirm(this, QStringLiteral("确定同步到正式环境？")),
        [this](std::optional<bool> answer) {
            if (!answer.value_or(false) || !_dataset) return;
            _uploadProgress = 0;
            rebuildBody();
            QPointer<DatasetScreen> self(this);
            auto stored = std::make_shared<QList<models::EmbeddingChunk>>();
            framework::bindTo(
                this,
                [](std::shared_ptr<models::RagApi> api, qint64 id, models::DatasetRows rows,
                   std::shared_ptr<QList<models::EmbeddingChunk>> out,
                   QPointer<DatasetScreen> screen) -> QCoro::Task<bool> {
                    // Named, not temporaries of the co_await expression: g++ 12 destroys
                    // those twice when the call throws.
                    models::RagApi::DoneCallback onDone = [out](QList<models::EmbeddingChunk> c) {
                        *out = std::move(c);
                    };
                    models::RagApi::ProgressCallback onProgress = [screen](double progress) {
                        if (!screen) return;
                        screen->_uploadProgress = progress;
                        screen->updateChrome();
                    };
                    try {
                        QCoro::Task<> upload = api->uploadChunkJsonl(
                            id, std::move(rows), std::move(onDone), std::move(onProgress));
                        co_await std::move(upload);
                        co_return true;
                    } catch (const std::exception&) {
                        // Reported by the client; the progress goes back so "上传" returns.
                        co_return false;
                    }
                }(_services.ragApi, _dataset->id, _console.rows(), stored, self),
                [this, stored](bool ok) {
                    _uploadProgress = -1;
                    if (ok) {
                        models::DatasetRows rows;
                        for (const models::EmbeddingChunk& chunk : *stored) {
                            rows.append(std::make_shared<models::EmbeddingChunk>(chunk));
                        }
                        _console.setRows(std::move(rows));
                    }
                    refreshData(_console.shown().current, _keywords->text());
                    if (ok) toast(QStringLiteral("同步完成"));
                },
                QStringLiteral("dataset upload"));
        },
        QStringLiteral("dataset upload question"));
}

void DatasetScreen::startConvert() {
    const qint64 from = _console.format();
    const qint64 to = _target->currentData().toLongLong();
    if (_console.rows().isEmpty()) {
        toast(QStringLiteral("无数据"));
        return;
    }
    if (from == to || !DatasetConsole::conversionAccepted(from, to)) {
        toast(QStringLiteral("不支持的转换"));
        return;
    }
    if (from == models::FileText::kType) {
        QPointer<DatasetScreen> self(this);
        convertText(this, _console.rows(), [self, to](models::DatasetRows rows) {
            if (!self) return;
            if (rows.isEmpty()) {
                toast(QStringLiteral("转换失败"));
                return;
            }
            self->_console.setRows(std::move(rows));
            self->_console.setFormat(to);
            self->refreshData(self->_console.shown().current, self->_keywords->text());
        });
        return;
    }
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("转换为【") + models::datasetFormatLabel(to) +
                                         QStringLiteral("】？")),
        [this, to](std::optional<bool> answer) {
            if (!answer.value_or(false)) return;
            _console.convertAll(to);
            refreshData(1, _keywords->text());
            toast(QStringLiteral("转换完成"));
        },
        QStringLiteral("dataset conversion question"));
}

void DatasetScreen::startRewrite() {
    if (_console.rows().isEmpty()) {
        toast(QStringLiteral("无数据"));
        return;
    }
    QPointer<DatasetScreen> self(this);
    dataRewrite(this, _console.format(), _console.rows(), [self](models::DatasetRows rows) {
        if (!self) return;
        if (rows.isEmpty()) {
            toast(QStringLiteral("重写失败"));
            return;
        }
        self->_console.setRows(std::move(rows));
        self->refreshData(self->_console.shown().current, self->_keywords->text());
        toast(QStringLiteral("重写完成"));
    });
}

void DatasetScreen::cleanWith(bool rowAll, bool rowWord, bool sentence, bool withKeywords) {
    _console.clean(_keywords->text(), rowAll, rowWord, sentence);
    refreshData(1, withKeywords ? _keywords->text() : QString());
    toast(QStringLiteral("清理完成"));
}

void DatasetScreen::startClean() {
    const QString keywords = _keywords->text();
    if (keywords.isEmpty()) {
        toast(QStringLiteral("请输入关键词"));
        return;
    }
    const QString question = QStringLiteral("清理包含【") + keywords + QStringLiteral("】的语句？");
    auto* dialog = new DatasetCleanDialog(this);
    dialog->setObjectName(QStringLiteral("datasetCleanDialog"));
    const QString heading = QStringLiteral("清理");
    dialog->setWindowTitle(heading);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog->panel());
    auto* title = new QLabel(heading, dialog);
    title->setProperty("kitRole", "dialogTitle");
    column->addWidget(title);
    column->addWidget(new QLabel(question, dialog));
    auto* buttons = new QHBoxLayout;
    struct Choice {
        const char* text;
        bool rowAll, rowWord, sentence;
    };
    for (const Choice& c :
         {Choice{"清空单行", false, true, false}, Choice{"清空整行", true, false, false},
          Choice{"清空单句", false, false, true}, Choice{"置空", false, false, false}}) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), dialog);
        connect(b, &QPushButton::clicked, dialog, [this, dialog, c] {
            dialog->close();
            cleanWith(c.rowAll, c.rowWord, c.sentence, false);
        });
        buttons->addWidget(b);
    }
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    dialog->setLayerIfWindowShown();
    // A layer belongs to the window; its buttons reach this screen, so it closes with it.
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    // The confirmation opens over the clean dialog, which stays open after it.
    framework::bindTo(
        this, framework::showConfirm(this, question),
        [this](std::optional<bool> answer) {
            if (answer.value_or(false)) cleanWith(false, false, false, true);
        },
        QStringLiteral("dataset clean question"));
}

void DatasetScreen::deletePage() {
    framework::bindTo(
        this, framework::showConfirm(this, QStringLiteral("清空当前页数据？")),
        [this](std::optional<bool> answer) {
            if (!answer.value_or(false)) return;
            if (!_console.removeShownPage()) {
                toast(QStringLiteral("无数据"));
                return;
            }
            refreshData(1, _keywords->text());
            toast(QStringLiteral("清空完成"));
        },
        QStringLiteral("dataset page delete question"));
}

}  // namespace agent
