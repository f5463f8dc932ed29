#include "chat/widgets/card/text_input_card.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_side_effects.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "chat/widgets/card/sub_widgets/document_scan_flow.h"
#include "chat/widgets/card/sub_widgets/scanned_form_store.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/bouncing_dots.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/widgets/group_button/group_button.h"
#include "framework/widgets/input_type.h"

namespace chat {

namespace {

constexpr qint64 kPasswordKind = 7;
constexpr int kPreviewMax = 300;

framework::KeyboardType keyboardFor(qint64 kind, bool multiline) {
    switch (kind) {
        case 2:
            return framework::KeyboardType::Number;
        case 5:
            return framework::KeyboardType::Email;
        case 6:
            return framework::KeyboardType::Phone;
        default:
            return multiline ? framework::KeyboardType::Multiline : framework::KeyboardType::Text;
    }
}

}  // namespace

std::pair<int, int> TextInputCard::lineRange(std::optional<qint64> maxLines) {
    if (!maxLines || *maxLines < 1) return {10, 15};
    return {int(std::min<qint64>(*maxLines, 10)), int(*maxLines)};
}

TextInputCard::TextInputCard(models::CardInputMessage message, Callback callback, Deps deps,
                             QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _callback(std::move(callback)),
      _deps(std::move(deps)) {
    _text = new framework::TextEditingController(QString(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);

    if (_message.textSupport()) {
        const bool password = isPassword();
        const auto [minLines, maxLines] =
            password ? std::pair{1, 1} : lineRange(_message.info->maxLines);
        CardTextInputField::Options options;
        options.controller = _text;
        options.hintText = _message.placeholder.value_or(QString());
        options.minLines = minLines;
        options.maxLines = maxLines;
        if (_message.max && *_message.max > 0) options.maxLength = int(*_message.max);
        options.keyboardType = keyboardFor(_message.info->inputType.value_or(1), maxLines > 1);
        options.autofocus = true;
        options.onChanged = [this](const QString& text) {
            // Only what the user types is cached, not a prefilled or restored text.
            if (!_settingText && !isPassword() && _deps.chatMgr)
                _deps.chatMgr->saveLocalCache(_message.nodeId, text);
        };
        if (_message.info->scannerAble) {
            auto* codeScan = new QToolButton;
            codeScan->setObjectName(QStringLiteral("codeScanButton"));
            codeScan->setIcon(framework::kitIcon(QStringLiteral("qr_code_scanner"),
                                                 framework::AppColors::mainColor(), 24));
            connect(codeScan, &QToolButton::clicked, this,
                    [] { framework::Application::toast(QStringLiteral("当前设备不支持扫描")); });
            options.suffix = codeScan;
        }
        _field = new CardTextInputField(options);
        if (password) {
            if (QLineEdit* line = _field->input()->lineEdit())
                line->setEchoMode(QLineEdit::Password);
        }
        column->addWidget(_field);
    }

    if (_message.imageSupport()) {
        const QColor white(Qt::white);
        column->addWidget(new CardContentActionBar(
            {{QStringLiteral("相册"), framework::kitIcon(QStringLiteral("image_search"), white, 20),
              [this] { pickImage(); }},
             {QStringLiteral("扫描仪"),
              framework::kitIcon(QStringLiteral("document_scanner"), white, 20),
              [this] { scanImage(); }}},
            120));
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("imagePanel"));
        panel->setStyleSheet(
            QStringLiteral("#imagePanel { background:#F5F5F5; border-radius:12px; }"));
        auto* panelColumn = new QVBoxLayout(panel);
        _placeholder = new QLabel(_message.placeholder.value_or(QString()));
        QFont large = _placeholder->font();
        large.setPixelSize(22);
        _placeholder->setFont(large);
        _placeholder->setAlignment(Qt::AlignCenter);
        _placeholder->setWordWrap(true);
        panelColumn->addWidget(_placeholder);
        _preview = new QLabel;
        _preview->setAlignment(Qt::AlignCenter);
        panelColumn->addWidget(_preview);
        _imageTools = new QWidget;
        auto* tools = new QVBoxLayout(_imageTools);
        _dots = new framework::BouncingDots(framework::AppColors::mainColor(), 8);
        tools->addWidget(_dots, 0, Qt::AlignHCenter);
        auto* turn = new QPushButton(QStringLiteral("旋转90°"));
        turn->setObjectName(QStringLiteral("rotateButton"));
        connect(turn, &QPushButton::clicked, this, &TextInputCard::rotate);
        tools->addWidget(turn, 0, Qt::AlignHCenter);
        panelColumn->addWidget(_imageTools);
        column->addWidget(panel);
        _scan = new DocumentScanFlow(DocumentScanFlow::Variant::textInput, _deps.scanner, this);
        connect(_scan, &DocumentScanFlow::scanStarted, this, [this] { setImage(QString()); });
        connect(_scan, &DocumentScanFlow::imageScanned, this, &TextInputCard::setImage);
        refreshPreview();
    }

    const QList<framework::OptionItem> options =
        _message.options.value_or(QList<framework::OptionItem>{});
    QList<CardActionSpec> actions;
    if (_message.returnable) actions.append(CardActionSpec::backAction([this] { back(); }));
    if (options.size() == 1) {
        actions.append(CardActionSpec::continueAction(
            [this] { submit(); }, options.first().text.value_or(QString()).isEmpty()
                                      ? QStringLiteral("无")
                                      : *options.first().text));
    } else if (options.isEmpty()) {
        // Without options the card would have no way forward.
        actions.append(CardActionSpec::continueAction([this] { submit(); }));
    } else {
        QVariantList labels;
        for (const auto& option : options) labels.append(option.text.value_or(QString()));
        column->addWidget(new framework::GroupButton(
            labels, [this](const QVariant&, int, bool) { pressOption(); }, true));
    }
    if (!actions.isEmpty()) column->addWidget(new CardActionBar(actions, {}));
    column->addSpacing(12);

    if (_message.input && !_message.input->isEmpty()) setText(*_message.input);
    queryLocalCache();
}

TextInputCard::~TextInputCard() {
    if (isPassword()) setText(QString());
    _imageBase64.clear();
    _rotation = 0;
    if (_scan) _scan->dispose();
}

bool TextInputCard::isPassword() const {
    return _message.info && _message.info->inputType.value_or(1) == kPasswordKind;
}

QString TextInputCard::text() const { return _text->text(); }

void TextInputCard::setText(const QString& text) {
    _settingText = true;
    _text->setText(text);
    _settingText = false;
}

void TextInputCard::queryLocalCache() {
    if (isPassword() || !_deps.chatMgr || !_message.textSupport()) return;
    framework::bindTo(
        this, _deps.chatMgr->getLocalCache(_message.nodeId),
        [this](QString cached) {
            if (!cached.isEmpty()) setText(cached);
        },
        QStringLiteral("input answer cache"));
}

void TextInputCard::setImage(const QString& path) {
    _imageFile = path;
    if (!path.isEmpty()) _mediaType = framework::InputType::toMediaType(path);
    refreshPreview();
}

void TextInputCard::refreshPreview() {
    if (!_preview) return;
    QPixmap pixmap;
    if (!_imageFile.isEmpty()) {
        QImageReader reader(_imageFile);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) {
            // A quarter of the card view at most: the field, the buttons and the question above
            // the card still find room beside a tall page.
            const int side =
                std::max(1, std::min({kPreviewMax, width() - 50, cardViewHeight(this) / 4}));
            pixmap = QPixmap::fromImage(
                image.transformed(QTransform().rotate(_rotation))
                    .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    _preview->setPixmap(pixmap);
    const bool shown = !_imageFile.isEmpty();
    _preview->setVisible(shown);
    _imageTools->setVisible(shown);
    _dots->setVisible(_busy);
    _placeholder->setVisible(!shown && !_placeholder->text().isEmpty());
}

void TextInputCard::setBusy(bool busy) {
    _busy = busy;
    if (_dots) _dots->setVisible(busy);
}

void TextInputCard::pickImage() {
    if (!_deps.picker) return;
    setBusy(true);
    framework::bindTo(
        this,
        _deps.picker->pickOpenFile(this, QStringLiteral("选择图片"), card_image::imageFileFilter()),
        [this](std::optional<QString> path) {
            setBusy(false);
            if (path) setImage(*path);
        },
        QStringLiteral("input image pick"));
}

void TextInputCard::scanImage() {
    if (_scan) _scan->start(this);
}

void TextInputCard::rotate() {
    if (_imageFile.isEmpty()) return;
    _rotation = (_rotation + 90) % 360;
    qCDebug(lcChat) << "现在的角度是 " << _rotation;
    refreshPreview();
}

void TextInputCard::back() {
    if (!_deps.chatMgr) return;
    framework::fireAndForget(
        CardSideEffects::triggerBack(*_deps.chatMgr, QString::number(_message.nodeId)),
        QStringLiteral("input back"));
}

void TextInputCard::sendText() {
    const QString typed = _text->text();
    if (!framework::InputType::validate(
            typed, int(_message.info ? _message.info->inputType.value_or(1) : 1)))
        return;
    if (_callback) _callback(QStringLiteral("text_input"), typed, QString());
}

void TextInputCard::pressOption() { sendText(); }

void TextInputCard::submit() {
    if (_busy) return;
    if (!_imageFile.isEmpty()) {
        _inputKind = 9;
        _mediaType = framework::InputType::toMediaType(_imageFile);
    } else if (!_message.textSupport() && _message.imageSupport()) {
        _inputKind = 9;  // an image card has no text to send
    }
    if (_inputKind != 9) {
        const QString typed = _text->text();
        const int kind = int(_message.info ? _message.info->inputType.value_or(1) : 1);
        if (framework::InputType::validate(typed, kind)) {
            if (_callback) _callback(QStringLiteral("text_input"), typed, QString());
        } else {
            framework::Application::toast(QStringLiteral("请输入正确的内容"));
        }
        Q_EMIT submitted();
        return;
    }
    setBusy(true);
    const QString path = _imageFile;
    // A scanned page already sent and removed is sent again from its compressed copy.
    QCoro::Task<QString> compressing = [](QString file, int rotation,
                                          QString previous) -> QCoro::Task<QString> {
        if (file.isEmpty() || !QFileInfo::exists(file)) co_return previous;
        QCoro::Task<QString> task = card_image::compressImage(file, rotation);
        co_return co_await std::move(task);
    }(path, _rotation, _imageBase64);
    framework::bindTo(
        this, std::move(compressing),
        [this, path](QString base64) {
            _imageBase64 = base64;
            setBusy(false);
            if (base64.isEmpty()) {
                framework::Application::toast(QStringLiteral("请先选择图片"));
                Q_EMIT submitted();
                return;
            }
            auto finish = [this, path] {
                if (_callback)
                    _callback(QStringLiteral("upload_stop"), QStringLiteral("image/jpeg"),
                              card_image::stopFrame());
                if (_scan && path == _scan->scannedFile()) _scan->forgetImage();
                Q_EMIT submitted();
            };
            if (!_deps.chatMgr) {
                finish();
                return;
            }
            framework::bindTo(this, card_image::sendStreamFrames(_deps.chatMgr, base64), finish,
                              QStringLiteral("input image upload"));
        },
        QStringLiteral("input image compress"));
}

}  // namespace chat
