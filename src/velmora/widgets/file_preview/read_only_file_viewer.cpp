#include "velmora/widgets/file_preview/read_only_file_viewer.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "framework/platform/owner_bound.h"
#include "velmora/widgets/parts/attachment_image_loader.h"
#include "velmora/widgets/resource/csv_preview_table.h"

namespace velmora {

namespace {

struct ViewerText {
    QString text;
    QString error;
    QString cutNote;  // empty when the whole file was read
};

// On a worker: the file's first bytes as UTF-8, and a note when it was cut.
ViewerText readViewerText(const QString& path, qint64 cap) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("无法读取文件"), {}};
    const qint64 size = file.size();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(file.read(cap));
    QString note;
    if (size > cap) note = QStringLiteral("… 文件过大，仅显示前 %1 KB").arg(cap / 1024);
    return {text, {}, note};
}

// A CSV file is shown as the chat's file preview shows it: a table whose time cells read as
// dates. A cut text keeps its complete lines only.
QWidget* csvView(const ViewerText& read, QWidget* parent) {
    QString text = read.text;
    if (!read.cutNote.isEmpty()) text.truncate(text.lastIndexOf(u'\n') + 1);
    auto* table = new CsvPreviewTable(text, CsvPreviewData::kMaxRows, parent);
    if (read.cutNote.isEmpty()) return table;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    table->setParent(box);
    column->addWidget(table, 1);
    auto* note = new QLabel(read.cutNote, box);
    note->setTextFormat(Qt::PlainText);
    note->setContentsMargins(12, 4, 12, 8);
    column->addWidget(note);
    return box;
}

QString fileProblem(const QFileInfo& info) {
    if (!info.exists()) return QStringLiteral("文件不存在");
    if (!info.isFile()) return QStringLiteral("不是普通文件");
    if (!info.isReadable()) return QStringLiteral("无法读取文件");
    return {};
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

// One tab: a placeholder until the worker hands back the text or picture.
class ViewerTab final : public QWidget {
public:
    ViewerTab(QString path, QWidget* parent) : QWidget(parent), _path(std::move(path)) {
        setProperty("filePath", _path);
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(0, 0, 0, 0);
        _placeholder = plainLabel(QStringLiteral("正在加载…"), this);
        _column->addWidget(_placeholder);
    }

    void show(QWidget* content) {
        delete _placeholder;
        _placeholder = nullptr;
        _column->addWidget(content);
    }

    const QString& path() const { return _path; }

private:
    QString _path;
    QVBoxLayout* _column = nullptr;
    QLabel* _placeholder = nullptr;
};

bool isCsv(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

bool isPicture(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

}  // namespace

ReadOnlyFileViewer::ReadOnlyFileViewer(int maxTabs, QWidget* parent)
    : QWidget(parent), _maxTabs(std::max(1, maxTabs)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _tabs = new QTabWidget(this);
    _tabs->setTabsClosable(true);
    _tabs->setDocumentMode(true);
    column->addWidget(_tabs);
    connect(_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        QWidget* tab = _tabs->widget(index);
        _opened.removeAll(tab->property("filePath").toString());
        _tabs->removeTab(index);
        tab->deleteLater();
    });
}

QList<QString> ReadOnlyFileViewer::openPaths() const {
    QList<QString> paths;
    for (int i = 0; i < _tabs->count(); ++i)
        paths.append(_tabs->widget(i)->property("filePath").toString());
    return paths;
}

QString ReadOnlyFileViewer::currentPath() const {
    QWidget* tab = _tabs->currentWidget();
    return tab ? tab->property("filePath").toString() : QString();
}

void ReadOnlyFileViewer::closeOldest() {
    if (_opened.isEmpty()) return;
    const QString oldest = _opened.takeFirst();
    for (int i = 0; i < _tabs->count(); ++i) {
        QWidget* tab = _tabs->widget(i);
        if (tab->property("filePath").toString() != oldest) continue;
        _tabs->removeTab(i);
        tab->deleteLater();
        return;
    }
}

void ReadOnlyFileViewer::openFile(const QString& path) {
    for (int i = 0; i < _tabs->count(); ++i) {
        if (_tabs->widget(i)->property("filePath").toString() == path) {
            _tabs->setCurrentIndex(i);
            return;
        }
    }
    while (_tabs->count() >= _maxTabs) closeOldest();
    auto* tab = new ViewerTab(path, _tabs);
    const QFileInfo info(path);
    const int index = _tabs->addTab(tab, info.fileName());
    _tabs->setTabToolTip(index, path.toHtmlEscaped());
    _tabs->setCurrentIndex(index);
    _opened.append(path);

    const QString problem = fileProblem(info);
    if (!problem.isEmpty()) {
        tab->show(plainLabel(problem, tab));
        Q_EMIT fileLoaded(path);
        return;
    }
    if (isPicture(path)) {
        if (info.size() > maxImageBytes) {
            tab->show(plainLabel(QStringLiteral("图片过大，无法预览"), tab));
            Q_EMIT fileLoaded(path);
            return;
        }
        framework::bindTo(
            tab, AttachmentImageLoader::loadLocal(path, 0),
            [this, tab](QImage image) {
                if (image.isNull()) {
                    tab->show(plainLabel(QStringLiteral("无法显示图片"), tab));
                } else {
                    auto* scroll = new QScrollArea(tab);
                    auto* picture = new QLabel(scroll);
                    picture->setPixmap(QPixmap::fromImage(image));
                    picture->setAlignment(Qt::AlignCenter);
                    scroll->setWidget(picture);
                    scroll->setWidgetResizable(true);
                    tab->show(scroll);
                }
                Q_EMIT fileLoaded(tab->path());
            },
            QStringLiteral("File viewer image"));
        return;
    }
    QFuture<ViewerText> reading = QtConcurrent::run(readViewerText, path, maxTextBytes);
    framework::bindTo(
        tab,
        [](QFuture<ViewerText> f) -> QCoro::Task<ViewerText> {
            co_return co_await f;
        }(std::move(reading)),
        [this, tab](ViewerText read) {
            if (!read.error.isEmpty()) {
                tab->show(plainLabel(read.error, tab));
            } else if (isCsv(tab->path())) {
                tab->show(csvView(read, tab));
            } else {
                auto* text = new QPlainTextEdit(tab);
                text->setReadOnly(true);
                text->setPlainText(read.cutNote.isEmpty()
                                       ? read.text
                                       : read.text + QStringLiteral("\n\n") + read.cutNote);
                tab->show(text);
            }
            Q_EMIT fileLoaded(tab->path());
        },
        QStringLiteral("File viewer text"));
}

}  // namespace velmora
