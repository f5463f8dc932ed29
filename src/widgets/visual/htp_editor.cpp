#include "widgets/visual/htp_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/data/network/http/app_api.h"
#include "framework/data/network/network_image_cache.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/asset_path.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/visual/htp_entries.h"

namespace widgets {

namespace {

constexpr int kMobileBelow = 600;
constexpr int kLeftCardWidth = 595;
constexpr int kEntrySpacing = 25;
constexpr int kActionWidth = 120;

QLabel* boldLabel(const QString& text, int pixelSize) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QFrame* whiteCard() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("htpCard"));
    card->setStyleSheet(QStringLiteral("#htpCard { background: white; border-radius: 10px; }"));
    return card;
}

// Paints the drawing centred and scaled into its box.
class HtpPictureBox : public QWidget {
public:
    HtpPictureBox(QImage image, QSize box) : _image(std::move(image)) {
        setFixedSize(box);
        setObjectName(QStringLiteral("htpPicture"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize scaled = _image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                           scaled);
        p.drawImage(target, _image);
    }

private:
    QImage _image;
};

QCoro::Task<bool> savedOrNot(QCoro::Task<> save) {
    try {
        co_await std::move(save);
        co_return true;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("保存信息发生错误 ") + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("保存信息发生错误 unknown");
    }
    co_return false;
}

}  // namespace

HtpEditor::HtpEditor(HtpEditorInputs inputs, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs)), _layout(new QVBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    // The host's window decides the layout; the desktop cards must not widen it.
    _layout->setSizeConstraint(QLayout::SetNoConstraint);
    _entries = decodeHtpEntries(_inputs.kvs);
    start();
    rebuild();
    QTimer::singleShot(0, this, [this] {
        if (_inputs.report) {
            _featureText = _inputs.report->feature.value_or(QString());
            _reportText = _inputs.report->report.value_or(QString());
        }
        _started = true;
        rebuild();
    });
}

HtpEditor::~HtpEditor() = default;

int HtpEditor::editLines(const QString& text) {
    return std::max({5, int(text.count(u'\n')) + 1, int(text.size() / 28)});
}

bool HtpEditor::isMobile() const { return window()->width() < kMobileBelow; }

void HtpEditor::start() {
    if (!_inputs.report) return;
    const models::UploadStreamData& upload = _inputs.report->data;
    if (!upload.base64.isEmpty()) {
        decodePicture(QByteArray::fromBase64(upload.base64.toLatin1()));
    }
    if (upload.url.isEmpty() || !_inputs.appApi) return;
    framework::bindTo(
        this, _inputs.appApi->getOssFilePath(upload.url),
        [this](QString address) {
            _pictureAddress = std::move(address);
            if (!_inputs.report->data.base64.isEmpty()) return rebuild();
            framework::bindTo(
                this, framework::NetworkImageCache::instance().fetch(_pictureAddress),
                [this](const std::optional<QByteArray>& bytes) {
                    if (bytes) {
                        decodePicture(*bytes);
                    } else {
                        _pictureFailed = true;
                        rebuild();
                    }
                },
                QStringLiteral("drawing download"));
        },
        QStringLiteral("drawing address"));
}

void HtpEditor::decodePicture(QByteArray bytes) {
    framework::bindTo(
        this, decodeHtpPictureOffThread(std::move(bytes)),
        [this](QImage image) {
            _picture = std::move(image);
            _pictureFailed = _picture.isNull();
            rebuild();
        },
        QStringLiteral("drawing decode"));
}

void HtpEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window() != _watchedWindow) {
        if (_watchedWindow) _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        if (_watchedWindow != this) _watchedWindow->installEventFilter(this);
    }
    if (_builtMobile != isMobile()) rebuild();
}

void HtpEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_builtMobile && *_builtMobile != isMobile()) {
        rebuild();
    } else if (_builtMobile) {
        placeMobileBar();
    }
}

bool HtpEditor::eventFilter(QObject* watched, QEvent* event) {
    if (_sections && watched == _sections->viewport() && event->type() == QEvent::Resize) {
        placeMobileBar();
    } else if (watched == _watchedWindow && event->type() == QEvent::Resize && _builtMobile &&
               *_builtMobile != isMobile()) {
        rebuild();
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               watched->objectName() == QStringLiteral("htpInsightText")) {
        QApplication::clipboard()->setText(static_cast<QLabel*>(watched)->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HtpEditor::rebuild() {
    if (_sections) _scrollValue = _sections->verticalScrollBar()->value();
    if (_body) {
        _body->setParent(nullptr);
        _body->deleteLater();
    }
    _body = nullptr;
    _sections = nullptr;
    _mobileBar = nullptr;
    _toTop = nullptr;
    _builtMobile = isMobile();
    if (!_inputs.report) {
        _body = new framework::Empty(QStringLiteral("暂无数据"), {}, this);
    } else {
        _body = *_builtMobile ? buildMobile() : buildDesktop();
        _body->setParent(this);
    }
    _layout->addWidget(_body);
    _body->show();
    if (_sections) {
        QTimer::singleShot(0, _sections, [bar = _sections->verticalScrollBar(), v = _scrollValue] {
            bar->setValue(v);
        });
    }
    placeMobileBar();
}

QWidget* HtpEditor::buildDesktop() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);

    auto* left = whiteCard();
    left->setFixedWidth(kLeftCardWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(20, 20, 20, 20);
    leftColumn->setSpacing(10);
    leftColumn->addWidget(boldLabel(QStringLiteral("房树人报告"), 20), 0, Qt::AlignHCenter);
    leftColumn->addWidget(boldLabel(QStringLiteral("基本信息"), 16));
    if (QWidget* grid = buildEntries(kLeftCardWidth - 40)) leftColumn->addWidget(grid);
    leftColumn->addWidget(
        new QLabel(QStringLiteral("记录时间：") +
                   framework::formatTime(_inputs.createTime, QStringLiteral("/"),
                                         QStringLiteral("yyyy年MM月dd日 HH时mm分"))));
    leftColumn->addWidget(boldLabel(QStringLiteral("图像"), 16));
    leftColumn->addWidget(buildPicture(), 0, Qt::AlignHCenter);
    leftColumn->addStretch(1);
    row->addWidget(left);

    auto* right = whiteCard();
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(10, 10, 10, 10);
    _sections = new QScrollArea;
    _sections->setWidgetResizable(true);
    _sections->setFrameShape(QFrame::NoFrame);
    _sections->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _sections->setWidget(buildSections(true));
    rightColumn->addWidget(_sections, 1);
    if (_inputs.onRegenerate || _inputs.onNext) rightColumn->addWidget(buildActions(true));
    row->addWidget(right, 1);

    _toTop = new QToolButton(_sections->viewport());
    _toTop->setObjectName(QStringLiteral("htpToTop"));
    _toTop->setIcon(
        framework::kitIcon(QStringLiteral("expand_less"), QColor(0x43, 0x8A, 0xFF), 24));
    _toTop->setAutoRaise(true);
    connect(_toTop, &QToolButton::clicked, this, &HtpEditor::scrollToTop);
    _sections->viewport()->installEventFilter(this);
    return page;
}

QWidget* HtpEditor::buildMobile() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    _sections = new QScrollArea;
    _sections->setWidgetResizable(true);
    _sections->setFrameShape(QFrame::NoFrame);
    auto* card = whiteCard();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(boldLabel(QStringLiteral("房树人报告"), 20), 0, Qt::AlignHCenter);
    column->addWidget(boldLabel(QStringLiteral("基本信息"), 16));
    column->addWidget(new QLabel(QStringLiteral("记录时间：") +
                                 framework::formatTime(_inputs.createTime, QStringLiteral("/"),
                                                       QStringLiteral("yyyy年MM月dd日 HH时mm分"))));
    column->addWidget(boldLabel(QStringLiteral("图像"), 16));
    column->addWidget(buildPicture(), 0, Qt::AlignHCenter);
    column->addWidget(buildSections(false));
    column->addSpacing(80);
    _sections->setWidget(card);
    outer->addWidget(_sections);

    if (_inputs.onRegenerate || _inputs.onNext) {
        _mobileBar = new QFrame(page);
        _mobileBar->setObjectName(QStringLiteral("htpMobileBar"));
        _mobileBar->setStyleSheet(QStringLiteral("#htpMobileBar { background: white; }"));
        auto* shadow = new QGraphicsDropShadowEffect(_mobileBar);
        shadow->setOffset(0, -2);
        shadow->setBlurRadius(12);
        shadow->setColor(QColor(0, 0, 0, 40));
        _mobileBar->setGraphicsEffect(shadow);
        auto* bar = new QHBoxLayout(_mobileBar);
        bar->addStretch(1);
        if (_inputs.onNext) {
            auto* next = new QPushButton(QStringLiteral("下一步"));
            next->setFixedWidth(kActionWidth);
            connect(next, &QPushButton::clicked, this, [this] { _inputs.onNext(); });
            bar->addWidget(next);
        }
        bar->addStretch(1);
    }
    return page;
}

void HtpEditor::placeMobileBar() {
    if (_mobileBar) {
        const int h = _mobileBar->sizeHint().height();
        _mobileBar->setGeometry(0, height() - h, width(), h);
        _mobileBar->raise();
    }
    if (_toTop && _sections) {
        const QSize s = _toTop->sizeHint();
        const QWidget* viewport = _sections->viewport();
        _toTop->setGeometry(viewport->width() - s.width() - 8, viewport->height() - s.height() - 8,
                            s.width(), s.height());
        _toTop->raise();
    }
}

QWidget* HtpEditor::buildEntries(int width) {
    QList<models::CategoryItemData> shown;
    for (const auto& entry : _entries) {
        if (isShownHtpEntry(entry)) shown.append(entry);
    }
    if (_entries.isEmpty()) return nullptr;
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("htpEntries"));
    auto* masonry = new framework::MasonryGrid(width / 3, kEntrySpacing, grid);
    masonry->setContentsMargins(0, 0, 0, 0);
    for (const auto& entry : shown) {
        auto* cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new framework::ElidedLabel(*entry.text);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setFixedWidth(50);
        // An elided label ignores its width hint: without a fixed policy the row lays the value
        // over it.
        label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
        line->addWidget(label);
        auto* value = new framework::ElidedLabel(entry.valueText());
        value->setObjectName(QStringLiteral("htpEntryValue"));
        value->setStyleSheet(QStringLiteral("border-bottom: 1px solid #E0E0E0;"));
        line->addWidget(value, 1);
        masonry->addWidget(cell);
    }
    return grid;
}

QWidget* HtpEditor::buildPicture() {
    const int h = window()->height();
    const QSize box(std::max(1, h / 2), std::max(1, h / 3));
    if (!_picture.isNull()) return new HtpPictureBox(_picture, box);
    if (_pictureFailed)
        return new HtpPictureBox(
            QImage(framework::resolveAssetPath(framework::CommonImageView::fallbackAsset)), box);
    auto* none = new QLabel(QStringLiteral("无图像"));
    none->setObjectName(QStringLiteral("htpNoPicture"));
    return none;
}

QWidget* HtpEditor::buildSections(bool editable) {
    const bool wide = !isMobile();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    struct Tile {
        Section section;
        QString icon;
        QString title;
        QString text;
        bool canEdit;
    };
    const std::optional<QString>& insight = _inputs.report->insight;
    const Tile tiles[] = {
        {Section::feature, QStringLiteral("psychology"), QStringLiteral("特征信息"),
         _featureText.isEmpty() ? QStringLiteral("无特征信息") : _featureText,
         editable && wide && bool(_inputs.onRegenerate)},
        {Section::insight, QStringLiteral("description"), QStringLiteral("初步报告"),
         insight ? *insight : QStringLiteral("无初步报告"), false},
        {Section::report, QStringLiteral("article"), QStringLiteral("最终报告"),
         _reportText.isEmpty() ? QStringLiteral("无最终报告") : _reportText, editable && wide},
    };
    for (const Tile& tile : tiles) {
        const int index = int(tile.section);
        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        auto* toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("htpTile_") + tile.title);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setIcon(framework::kitIcon(tile.icon, QColor(0x43, 0x8A, 0xFF), 20));
        toggle->setText(tile.title);
        QFont bold = toggle->font();
        bold.setBold(true);
        toggle->setFont(bold);
        toggle->setAutoRaise(true);
        toggle->setCheckable(true);
        toggle->setChecked(_sectionOpen[index]);
        headerRow->addWidget(toggle);
        headerRow->addStretch(1);
        if (tile.canEdit) {
            auto* edit = new QPushButton(QStringLiteral("编辑"));
            edit->setObjectName(QStringLiteral("htpEdit_") + tile.title);
            connect(edit, &QPushButton::clicked, this,
                    [this, section = tile.section] { showEditDialog(section); });
            headerRow->addWidget(edit);
        }
        layout->addWidget(header);
        auto* text = new QLabel(tile.text);
        text->setObjectName(tile.section == Section::insight
                                ? QStringLiteral("htpInsightText")
                                : QStringLiteral("htpText_") + tile.title);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        text->setContentsMargins(28, 4, 4, 12);
        text->setVisible(_sectionOpen[index]);
        if (tile.section == Section::insight) text->installEventFilter(this);
        layout->addWidget(text);
        connect(toggle, &QToolButton::toggled, text, [this, text, index](bool open) {
            _sectionOpen[index] = open;
            text->setVisible(open);
        });
    }
    layout->addStretch(1);
    return column;
}

QWidget* HtpEditor::buildActions(bool withRegenerate) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addStretch(1);
    if (withRegenerate && _inputs.onRegenerate) {
        auto* regenerate = new QPushButton(QStringLiteral("重新生成"));
        regenerate->setFixedWidth(kActionWidth);
        connect(regenerate, &QPushButton::clicked, this, [this] {
            if (!_featureText.isEmpty()) _inputs.onRegenerate(_featureText);
        });
        layout->addWidget(regenerate);
    }
    if (withRegenerate && _inputs.onRegenerate && _inputs.onNext) layout->addSpacing(30);
    if (_inputs.onNext) {
        auto* next = new QPushButton(QStringLiteral("下一步"));
        next->setFixedWidth(kActionWidth);
        connect(next, &QPushButton::clicked, this, [this] { _inputs.onNext(); });
        layout->addWidget(next);
    }
    layout->addStretch(1);
    return row;
}

void HtpEditor::scrollToTop() {
    if (!_sections) return;
    auto* animation = new QPropertyAnimation(_sections->verticalScrollBar(), "value", this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HtpEditor::showEditDialog(Section section) {
    if (section == Section::insight || !_inputs.report) return;
    const bool feature = section == Section::feature;
    const QString before = feature ? _featureText : _reportText;
    const QString name = feature ? QStringLiteral("特征信息") : QStringLiteral("最终报告");
    auto* field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("htpEditField"));
    field->setPlainText(before);
    field->setPlaceholderText(QStringLiteral("请输入内容"));
    const int lines = editLines(before);
    field->setMinimumWidth(480);
    field->setMaximumHeight(lines * field->fontMetrics().lineSpacing() + 16);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* confirm = new QPushButton(QStringLiteral("确定"));
    confirm->setDefault(true);
    connect(cancel, &QPushButton::clicked, field,
            [field] { framework::CommonAlertDialog::popDialog(field->window(), false); });
    connect(confirm, &QPushButton::clicked, field, [field] {
        framework::CommonAlertDialog::popDialog(field->window(), field->toPlainText());
    });
    framework::CustomAlertDialogOptions options;
    options.actions = {cancel, confirm};
    options.barrierDismissible = false;
    framework::bindTo(
        this, framework::showCustomAlertDialog(field, this, QStringLiteral("编辑") + name, options),
        [this, section, before](const QVariant& result) {
            if (result.typeId() == QMetaType::QString) {
                applyEdit(section, before, result.toString());
            }
            rebuild();
        },
        QStringLiteral("drawing report edit"));
}

void HtpEditor::applyEdit(Section section, const QString& before, const QString& text) {
    const bool feature = section == Section::feature;
    (feature ? _featureText : _reportText) = text;
    if (text.isEmpty() || text == before) return;
    std::optional<QString>& stored = feature ? _inputs.report->feature : _inputs.report->report;
    const std::optional<QString> previous = stored;
    stored = text;
    HtpSimpleReport edit{_inputs.reportId, *_inputs.report,
                         _inputs.extend.value_or(models::ReportExtend{}), _inputs.createTime};
    framework::bindTo(
        this, savedOrNot(_inputs.onEdited(std::move(edit))),
        [this, feature, previous](bool saved) {
            if (saved) {
                framework::Application::toast(QStringLiteral("已保存"));
                return;
            }
            // The report keeps what the host holds; the editor keeps the edited text.
            (feature ? _inputs.report->feature : _inputs.report->report) = previous;
        },
        QStringLiteral("drawing report save"));
}

}  // namespace widgets
