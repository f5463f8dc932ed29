#include "quintarel/widgets/create_murn_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"
#include "models/stores/item_store.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

constexpr int kCreatedToastMs = 2000;
const QColor kCreateGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kCreateInk = QColor::fromRgba(0xFF212121);

struct CreateOutcome {
    std::optional<models::MurnProfile> profile;
    std::optional<QString> error;
};

QCoro::Task<CreateOutcome> createMurnFromDialog(std::shared_ptr<MurnStore> store,
                                                std::shared_ptr<MurnCloudApi> cloud,
                                                QString accountId, NewMurnRequest request) {
    try {
        QCoro::Task<std::optional<models::MurnProfile>> create =
            store->createMurn(std::move(accountId), std::move(cloud), std::move(request));
        std::optional<models::MurnProfile> profile = co_await std::move(create);
        if (profile) co_return CreateOutcome{.profile = std::move(profile)};
        // The store absorbed the failure; its message says why.
        QString reason = store->errorMessage().value_or(QString());
        reason.remove(QRegularExpression(QStringLiteral("^创建助理失败：")));
        co_return CreateOutcome{.error = reason};
    } catch (...) {
        co_return CreateOutcome{.error = framework::errorText(std::current_exception())};
    }
}

QLabel* createSectionTitle(const QString& text, QWidget* parent) {
    return hubText(text, 13, QColor::fromRgba(0xFF424242), 600, parent);
}

constexpr int kCircleSize = 32;
constexpr int kCircleRingGap = 3;

// A colour choice: its 32 px circle, the chosen one with a dark edge and the check mark, and,
// while it has the keyboard, the theme's ring round it a little apart, so the ring stays
// visible beside the chosen circle's own dark edge.
class ColourCircle : public QToolButton {
public:
    ColourCircle(QColor colour, QWidget* parent) : QToolButton(parent), _colour(colour) {
        setFixedSize(kCircleSize + 2 * kCircleRingGap + 4, kCircleSize + 2 * kCircleRingGap + 4);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(QPointF(0, 0), QSizeF(kCircleSize, kCircleSize));
        const QRectF placed = circle.translated(QRectF(rect()).center() - circle.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(_colour);
        painter.drawEllipse(placed);
        if (property("selected").toBool()) {
            painter.setPen(QPen(QColor::fromRgba(0xFF263238), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(placed.adjusted(1, 1, -1, -1));
        }
        if (!icon().isNull()) icon().paint(&painter, placed.toAlignedRect().adjusted(8, 8, -8, -8));
        if (hasFocus()) {
            painter.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    QColor _colour;
};

}  // namespace

QList<framework::ResIcons::Entry> CreateMurnDialog::iconOptions() {
    using R = framework::ResIcons;
    return {R::assistant,  R::science, R::school,  R::medical,
            R::psychology, R::work,    R::biotech, R::analytics};
}

QList<std::pair<qint64, quint32>> CreateMurnDialog::colourOptions() {
    return {{1, 0xFF438AFF}, {2, 0xFF52C41A}, {3, 0xFF722ED1},
            {4, 0xFFFA8C16}, {5, 0xFF13C2C2}, {6, 0xFFF5222D}};
}

QStringList CreateMurnDialog::domainOptions() {
    return {QStringLiteral("临床"), QStringLiteral("科研"), QStringLiteral("教学"),
            QStringLiteral("管理"), QStringLiteral("护理"), QStringLiteral("康复")};
}

QList<CreateMurnDialog::LanguageOption> CreateMurnDialog::_getLanguageOptions(
    const models::ItemStore* items) {
    QList<LanguageOption> options;
    if (!items) return options;
    for (const models::PackageConfigNodeData& package : items->murnPackages()) {
        const bool seen = std::any_of(options.begin(), options.end(), [&](const LanguageOption& o) {
            return o.value == package.language;
        });
        if (!seen) options.append({package.text, package.language});
    }
    return options;
}

std::optional<QString> CreateMurnDialog::validateName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("请输入助理名称");
    if (trimmed.size() < 2) return QStringLiteral("名称至少 2 个字");
    return std::nullopt;
}

QString CreateMurnDialog::_buildDirName(const QString& trimmedName, qint64 nowMs) {
    const QList<uint> points = trimmedName.toUcs4();
    QString head;
    for (qsizetype i = 0; i < std::min<qsizetype>(points.size(), 8); ++i)
        head.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&points[i]), 1));
    QString sanitized;
    for (const QChar unit : head) {
        const char16_t u = unit.unicode();
        const bool word = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                          (u >= u'0' && u <= u'9') || u == u'_';
        sanitized.append(word || (u >= 0x4E00 && u <= 0x9FA5) ? unit : QChar(u'_'));
    }
    return QStringLiteral("murn_") + sanitized + QLatin1Char('_') + QString::number(nowMs);
}

CreateMurnDialog* CreateMurnDialog::open(QWidget* context, MurnPageServices services) {
    auto* dialog = new CreateMurnDialog(std::move(services), context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->QDialog::open();
    return dialog;
}

CreateMurnDialog::CreateMurnDialog(MurnPageServices services, QWidget* parent)
    : framework::CommonAlertDialog(new QWidget, {}, nullptr, parent),
      _services(std::move(services)) {
    setObjectName(QStringLiteral("createMurnDialog"));
    _languages = _getLanguageOptions(_services.items.get());
    if (!_languages.isEmpty()) _language = _languages.first().value;
    const QColor main = framework::AppColors::mainColor();
    QWidget* body = content();
    body->setMaximumWidth(460);
    body->setMinimumWidth(420);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(hubText(QStringLiteral("新建助理"), 17, kCreateInk, 700, body));
    header->addStretch(1);
    _close = new QToolButton(body);
    _close->setObjectName(QStringLiteral("createClose"));
    _close->setAutoRaise(true);
    _close->setIcon(framework::kitIcon(QStringLiteral("close"), kCreateGrey, 20));
    connect(_close, &QToolButton::clicked, this, [this] { pop(); });
    header->addWidget(_close);
    column->addLayout(header);

    column->addWidget(createSectionTitle(QStringLiteral("助理图标"), body));
    auto* icons = new QWidget(body);
    auto* iconFlow = new framework::FlowLayout(8, 8, icons);
    iconFlow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    iconFlow->setContentsMargins(0, 0, 0, 0);
    for (const framework::ResIcons::Entry entry : iconOptions()) {
        auto* tile = new QToolButton(icons);
        tile->setObjectName(QStringLiteral("createIcon"));
        tile->setProperty("resIcon", framework::ResIcons::value(entry));
        tile->setFixedSize(44, 44);
        tile->setIconSize(QSize(22, 22));
        connect(tile, &QToolButton::clicked, this, [this, entry] {
            _icon = entry;
            paintChoices();
        });
        iconFlow->addWidget(tile);
        _iconTiles.append(tile);
    }
    column->addWidget(icons);

    column->addWidget(createSectionTitle(QStringLiteral("主色调"), body));
    auto* colours = new QWidget(body);
    // Each circle keeps room for its ring on every side, which makes the gap between them.
    auto* colourFlow = new framework::FlowLayout(0, 8, colours);
    colourFlow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colourFlow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [value, argb] : colourOptions()) {
        auto* circle = new ColourCircle(QColor::fromRgba(argb), colours);
        circle->setObjectName(QStringLiteral("createColour"));
        circle->setProperty("colourValue", value);
        circle->setProperty("argb", argb);
        const qint64 chosen = value;
        connect(circle, &QToolButton::clicked, this, [this, chosen] {
            _color = chosen;
            paintChoices();
        });
        colourFlow->addWidget(circle);
        _colourCircles.append(circle);
    }
    column->addWidget(colours);

    column->addWidget(createSectionTitle(QStringLiteral("助理名称"), body));
    _name = new QLineEdit(body);
    _name->setObjectName(QStringLiteral("createName"));
    _name->setPlaceholderText(QStringLiteral("如：科研助手助理"));
    _name->setMaxLength(kMaxNameLength);
    column->addWidget(_name);
    _nameError = hubText(QString(), 12, QColor::fromRgba(0xFFF44336), 400, body);
    _nameError->setObjectName(QStringLiteral("createNameError"));
    _nameError->hide();
    column->addWidget(_nameError);

    column->addWidget(createSectionTitle(QStringLiteral("领域标签（可多选）"), body));
    auto* domains = new QWidget(body);
    auto* domainFlow = new framework::FlowLayout(8, 8, domains);
    domainFlow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    domainFlow->setContentsMargins(0, 0, 0, 0);
    for (const QString& domain : domainOptions()) {
        auto* chip = new QPushButton(domain, domains);
        chip->setObjectName(QStringLiteral("createDomain"));
        chip->setCheckable(true);
        connect(chip, &QPushButton::toggled, this, [this, domain](bool on) {
            _domains.removeAll(domain);
            if (on) _domains.append(domain);
            paintChoices();
        });
        domainFlow->addWidget(chip);
        _domainChips.append(chip);
    }
    column->addWidget(domains);

    if (!_languages.isEmpty()) {
        column->addWidget(createSectionTitle(QStringLiteral("语言类型"), body));
        auto* languages = new QWidget(body);
        auto* languageFlow = new framework::FlowLayout(8, 8, languages);
        languageFlow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        languageFlow->setContentsMargins(0, 0, 0, 0);
        for (const LanguageOption& option : _languages) {
            auto* chip = new QPushButton(option.label, languages);
            chip->setObjectName(QStringLiteral("createLanguage"));
            chip->setProperty("languageValue", option.value);
            const qint64 value = option.value;
            connect(chip, &QPushButton::clicked, this, [this, value] {
                _language = value;
                paintChoices();
            });
            languageFlow->addWidget(chip);
            _languageChips.append(chip);
        }
        column->addWidget(languages);
    }

    column->addWidget(createSectionTitle(QStringLiteral("描述（选填）"), body));
    _description = new QPlainTextEdit(body);
    _description->setObjectName(QStringLiteral("createDescription"));
    _description->setPlaceholderText(QStringLiteral("简短描述这个助理的用途…"));
    // Tab goes on to the switch and the buttons; a description holds no tabs.
    _description->setTabChangesFocus(true);
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 2 + 16);
    connect(_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = _description->toPlainText();
        if (text.size() > kMaxDescriptionLength) {
            _description->setPlainText(text.left(kMaxDescriptionLength));
            _description->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(_description);

    auto* extRow = new QHBoxLayout;
    auto* extTexts = new QVBoxLayout;
    extTexts->addWidget(hubText(QStringLiteral("扩展工作区"), 13, kCreateInk, 600, body));
    extTexts->addWidget(
        hubText(QStringLiteral("引入外部知识库与工具集"), 12, kCreateGrey, 400, body));
    extRow->addLayout(extTexts, 1);
    _extWs = new QCheckBox(body);
    _extWs->setObjectName(QStringLiteral("createExtWs"));
    connect(_extWs, &QCheckBox::toggled, this,
            [this](bool on) { _externalWorkspace = on ? 1 : 0; });
    extRow->addWidget(_extWs);
    column->addLayout(extRow);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), body);
    _cancel->setObjectName(QStringLiteral("createCancel"));
    connect(_cancel, &QPushButton::clicked, this, [this] { pop(); });
    actions->addWidget(_cancel);
    _create = new QPushButton(QStringLiteral("创建助理"), body);
    _create->setObjectName(QStringLiteral("createSubmit"));
    _create->setDefault(true);
    _create->setMinimumWidth(96);
    _create->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                          "border-radius:8px;padding:7px 16px;}"
                                          "QPushButton:disabled{background:#9DBFFF;}")
                               .arg(main.name()));
    auto* spinnerRow = new QHBoxLayout(_create);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    _spinner = new framework::CircularSpinner(16, Qt::white, _create);
    _spinner->hide();
    spinnerRow->addWidget(_spinner, 0, Qt::AlignCenter);
    connect(_create, &QPushButton::clicked, this, &CreateMurnDialog::_submit);
    actions->addWidget(_create);
    column->addLayout(actions);
    paintChoices();
}

void CreateMurnDialog::paintChoices() {
    const QColor main = framework::AppColors::mainColor();
    for (QToolButton* tile : _iconTiles) {
        const auto entry = framework::ResIcons::fromValue(tile->property("resIcon").toString());
        const bool selected = entry == _icon;
        tile->setChecked(selected);
        tile->setProperty("selected", selected);
        tile->setIcon(framework::kitIcon(hubResIconName(framework::ResIcons::value(entry)),
                                         selected ? QColor(Qt::white) : kCreateGrey, 22));
        // Its own border would hide the theme's focus ring: the focused tile wears the ring.
        tile->setStyleSheet(
            (selected ? QStringLiteral("QToolButton{background:%1;border:2px solid %1;"
                                       "border-radius:10px;}")
                            .arg(main.name())
                      : QStringLiteral("QToolButton{background:white;border:1px solid #E0E0E0;"
                                       "border-radius:10px;}")) +
            QStringLiteral("QToolButton:focus{%1}")
                .arg(framework::focusRingBorder(framework::AppTheme::tokens())));
    }
    for (QToolButton* circle : _colourCircles) {
        const bool selected = circle->property("colourValue").toLongLong() == _color;
        circle->setProperty("selected", selected);
        circle->setIcon(selected ? framework::kitIcon(QStringLiteral("check"), Qt::white, 16)
                                 : QIcon());
        circle->update();
    }
    for (QPushButton* chip : _domainChips) {
        const bool on = _domains.contains(chip->text());
        chip->setIcon(on ? framework::kitIcon(QStringLiteral("check"), main, 14) : QIcon());
        chip->setStyleSheet(
            on ? QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %2;"
                                "border-radius:14px;padding:4px 12px;}")
                     .arg(hubTint(main, 0.1).name(QColor::HexArgb), main.name())
               : QStringLiteral("QPushButton{background:white;color:#616161;border:1px solid "
                                "#E0E0E0;border-radius:14px;padding:4px 12px;}"));
    }
    for (QPushButton* chip : _languageChips) {
        const bool selected = chip->property("languageValue").toLongLong() == _language;
        chip->setProperty("selected", selected);
        chip->setStyleSheet(
            selected ? QStringLiteral("QPushButton{background:%1;color:%2;border:1.5px solid %2;"
                                      "border-radius:14px;padding:4px 12px;font-weight:bold;}")
                           .arg(hubTint(main, 0.1).name(QColor::HexArgb), main.name())
                     : QStringLiteral("QPushButton{background:white;color:#616161;border:1px "
                                      "solid #E0E0E0;border-radius:14px;padding:4px 12px;}"));
    }
}

void CreateMurnDialog::setSubmitting(bool submitting) {
    _submitting = submitting;
    _create->setEnabled(!submitting);
    _cancel->setEnabled(!submitting);
    _create->setText(submitting ? QString() : QStringLiteral("创建助理"));
    _spinner->setVisible(submitting);
}

void CreateMurnDialog::_submit() {
    if (_submitting) return;
    const std::optional<QString> invalid = validateName(_name->text());
    _nameError->setVisible(invalid.has_value());
    _nameError->setText(invalid.value_or(QString()));
    if (invalid) return;
    setSubmitting(true);
    const QString name = _name->text().trimmed();
    const QString description = _description->toPlainText().trimmed();
    NewMurnRequest request{
        .name = name,
        .dir = _buildDirName(name, QDateTime::currentMSecsSinceEpoch()),
        .icon = _icon,
        .description = description.isEmpty() ? std::nullopt : std::optional(description),
        .domains = _domains,
        .product = framework::Config::productLine,
        .language = _language,
        .color = _color,
        .extWs = _externalWorkspace};
    // The owner is the signed-in account, never a guess from the listed Murns.
    std::optional<QString> missing;
    if (!_services.murns)
        missing = QStringLiteral("MurnStore 未注册");
    else if (!_services.cloud)
        missing = QStringLiteral("MurnCloudApi 未注册");
    else if (!_services.auth || _services.auth->userId() < 1)
        missing = QStringLiteral("未登录");
    if (missing) {
        showMurnSnackBar(this, QStringLiteral("创建失败：") + *missing, false,
                         framework::ToastCard::kAutoCloseMs);
        setSubmitting(false);
        return;
    }
    framework::bindTo(
        this,
        createMurnFromDialog(_services.murns, _services.cloud,
                             QString::number(_services.auth->userId()), std::move(request)),
        [this](CreateOutcome outcome) {
            setSubmitting(false);
            if (!outcome.profile) {
                qCWarning(lcQuintarel).noquote()
                    << "CreateMurnDialog: create failed" << outcome.error.value_or(QString());
                showMurnSnackBar(this,
                                 QStringLiteral("创建失败：") + outcome.error.value_or(QString()),
                                 false, framework::ToastCard::kAutoCloseMs);
                return;
            }
            QWidget* host = parentWidget();
            const models::MurnProfile& created = *outcome.profile;
            pop();
            if (host)
                showMurnSnackBar(host,
                                 framework::ResIcons::label(created.icon) + QLatin1Char(' ') +
                                     created.name + QStringLiteral(" 已创建"),
                                 true, kCreatedToastMs);
        },
        QStringLiteral("CreateMurnDialog: create"));
}

}  // namespace quintarel
