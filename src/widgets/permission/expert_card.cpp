#include "widgets/permission/expert_card.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/deployment_settings.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/common_image_view.h"

namespace widgets {

namespace {

QLabel* tag(const QString& text, QWidget* parent, const QString& style) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

QString statusBackground(qint64 status) {
    switch (status) {
        case 1:
            return QStringLiteral("#4CAF50");
        case 0:
        case 5:
            return QStringLiteral("#FF9800");
        case 2:
            return QStringLiteral("#9E9E9E");
        default:
            return QStringLiteral("#607D8B");
    }
}

}  // namespace

QString ExpertCard::typeLabel(qint64 type) { return framework::AuthStore::userTypeLabel(type); }

QString ExpertCard::statusLabel(qint64 status) {
    switch (status) {
        case 0:
            return QStringLiteral("审核中");
        case 1:
            return QStringLiteral("正常");
        case 2:
            return QStringLiteral("禁用");
        case 3:
            return QStringLiteral("下线");
        case 4:
            return QStringLiteral("未激活");
        case 5:
            return QStringLiteral("待审核");
        case 6:
            return QStringLiteral("拒绝");
        case 7:
            return QStringLiteral("试用中");
        case 10:
            return QStringLiteral("已注销");
        default:
            return QStringLiteral("未知");
    }
}

ExpertCard::ExpertCard(framework::UserInfo user, std::function<void()> onDetail, bool batchMode,
                       bool selected, std::function<void(bool)> onSelect, QWidget* parent)
    : QFrame(parent),
      _user(std::move(user)),
      _batchMode(batchMode),
      _selected(selected),
      _onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("expertCard"));
    setStyleSheet(QStringLiteral("#expertCard { border-radius: 15px; background: white; }"));
    auto* layout = new QVBoxLayout(this);

    auto* upper = new QWidget(this);
    auto* row = new QHBoxLayout(upper);
    if (_batchMode) {
        auto* check = new QCheckBox(upper);
        check->setChecked(_selected);
        connect(check, &QCheckBox::toggled, this, [this](bool on) { _onSelect(on); });
        row->addWidget(check);
    }
    const QString logoUrl =
        framework::DeploymentSettings::value(QStringLiteral("expert_card_logo_url"));
    row->addWidget(new framework::CommonImageView(
        logoUrl.isEmpty() ? std::nullopt : std::optional<QString>(logoUrl),
        QStringLiteral("assets/images/logo.svg"), std::nullopt, 48, 48, 24,
        framework::BoxFit::cover, upper));
    auto* text = new QVBoxLayout;
    auto* name = new QLabel(_user.nickName, upper);
    name->setObjectName(QStringLiteral("nickName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px; color: %1;")
                            .arg(_user.statusColor().name()));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name);
    nameRow->addWidget(
        tag(_user.code.value_or(QStringLiteral("无")), upper, QStringLiteral("color: grey;")));
    nameRow->addStretch();
    text->addLayout(nameRow);
    auto* tags = new QHBoxLayout;
    const QString tagStyle = QStringLiteral("background: #EEF2F7; padding: 2px 6px;");
    tags->addWidget(tag(typeLabel(_user.type), upper, tagStyle));
    const QString phone = _user.phoneNumber.value_or(QString());
    tags->addWidget(tag(phone.isEmpty() ? QStringLiteral("无") : phone, upper, tagStyle));
    tags->addStretch();
    text->addLayout(tags);
    row->addLayout(text, 1);
    if (_user.status == 2) {
        auto* faded = new QGraphicsOpacityEffect(upper);
        faded->setOpacity(0.3);
        upper->setGraphicsEffect(faded);
    }
    layout->addWidget(upper);

    auto* lower = new QWidget(this);
    lower->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #F5F8FF, stop:1 #FFFFFF);"));
    auto* bar = new QHBoxLayout(lower);
    auto* status = tag(statusLabel(_user.status), lower,
                       QStringLiteral("color: white; padding: 2px 6px; background: %1;")
                           .arg(statusBackground(_user.status)));
    status->setObjectName(QStringLiteral("status"));
    bar->addWidget(status);
    auto* times = new QVBoxLayout;
    times->addWidget(tag(QStringLiteral("注册：") + _user.createTimeStr(), lower,
                         QStringLiteral("color: grey; font-size: 11px;")));
    times->addWidget(tag(QStringLiteral("登录：") + _user.loginTimeStr(), lower,
                         QStringLiteral("color: grey; font-size: 11px;")));
    bar->addLayout(times, 1);
    if (!_batchMode) {
        auto* detail = new QPushButton(QStringLiteral("详情"), lower);
        connect(detail, &QPushButton::clicked, this, [onDetail] { onDetail(); });
        bar->addWidget(detail);
    }
    layout->addWidget(lower);
}

void ExpertCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (_batchMode && event->button() == Qt::LeftButton) _onSelect(!_selected);
}

}  // namespace widgets
