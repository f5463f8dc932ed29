#include "client/features/project/member_adding_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/project_api.h"
#include "client/features/common/settled.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "research/widgets/research_cards.h"

namespace client {

MemberAddingView::MemberAddingView(ProjectDetailState& state, qint64 projectId,
                                   std::shared_ptr<ProjectApi> api, Actions actions,
                                   QWidget* parent)
    : QWidget(parent),
      _state(state),
      _projectId(projectId),
      _api(std::move(api)),
      _actions(std::move(actions)),
      _search(new QLineEdit),
      _clear(new QToolButton),
      _cards(new QWidget) {
    const auto& l10n = framework::AppLocale::l10n(*this);
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* title =
        new QLabel(QStringLiteral("新增") + l10n.research_project_name() + QStringLiteral("成员"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;")
                             .arg(framework::AppColors::mainColor().name()));
    header->addWidget(title);
    header->addStretch();
    _search->setObjectName(QStringLiteral("memberSearch"));
    _search->setFixedWidth(260);
    _search->setPlaceholderText(QStringLiteral("搜索科研成员姓名或手机号"));
    _search->addAction(framework::kitIcon(QStringLiteral("search"), Qt::gray, 16),
                       QLineEdit::LeadingPosition);
    _search->setText(_state.memberKeyword);
    connect(_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { setKeyword(text); });
    header->addWidget(_search);
    _clear->setObjectName(QStringLiteral("clearSearch"));
    _clear->setIcon(framework::kitIcon(QStringLiteral("close"), Qt::gray, 14));
    _clear->setAutoRaise(true);
    connect(_clear, &QToolButton::clicked, this, [this] {
        _search->clear();
        setKeyword(QString());
    });
    header->addWidget(_clear);
    auto* close =
        new QPushButton(framework::kitIcon(QStringLiteral("close"), Qt::red, 20), QString());
    close->setObjectName(QStringLiteral("closeAdding"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (_actions.close) _actions.close();
    });
    header->addWidget(close);
    column->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);

    _empty = new framework::Empty(QStringLiteral("暂无可添加的") + l10n.research_project_name() +
                                  QStringLiteral("成员"));
    column->addWidget(_empty, 1);
    new framework::MasonryGrid(300, 20, _cards);
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidget(_cards);
    column->addWidget(_scroll, 1);
    setCandidates();
}

bool MemberAddingView::matches(const framework::UserInfo& user, const QString& keyword) {
    if (keyword.isEmpty()) return true;
    const QString phone = user.phoneNumber.value_or(QString());
    return user.nickName.contains(keyword) ||
           (phone.isEmpty() ? QStringLiteral("无") : phone).contains(keyword);
}

QList<framework::UserInfo> MemberAddingView::candidatesOf(
    const QList<framework::UserInfo>& accounts, const QSet<qint64>& memberUserIds) {
    QList<framework::UserInfo> out;
    for (const framework::UserInfo& user : accounts) {
        if (!memberUserIds.contains(user.userId)) out.append(user);
    }
    return out;
}

void MemberAddingView::setCandidates() {
    qDeleteAll(_cardList);
    _cardList.clear();
    _cardShown.clear();
    auto* grid = static_cast<framework::MasonryGrid*>(_cards->layout());
    for (qsizetype i = 0; i < _state.candidateUsers.size(); ++i) {
        auto* card = new research::UserCard(
            _state.candidateUsers[i], [this, i] { add(i); }, _cards);
        grid->addWidget(card);
        _cardList.append(card);
        _cardShown.append(false);
        card->hide();
    }
    filter();
}

void MemberAddingView::setKeyword(const QString& keyword) {
    _state.memberKeyword = keyword;
    filter();
}

void MemberAddingView::filter() {
    const QString& keyword = _state.memberKeyword;
    bool any = false;
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < _cardList.size(); ++i) {
        const bool shown = matches(_state.candidateUsers[i], keyword);
        if (shown != _cardShown[i]) changed.append(i);
        any = any || shown;
    }
    // Only cards whose match changed are touched. Many of them change inside a hidden
    // container, without a repaint each; showing it again costs a pass over the shown cards,
    // which a few changes do not pay for.
    const bool many = changed.size() > kFewChanges;
    if (many) _cards->hide();
    for (qsizetype i : changed) {
        _cardShown[i] = !_cardShown[i];
        _cardList[i]->setVisible(_cardShown[i]);
    }
    if (many) _cards->show();
    _clear->setVisible(!keyword.isEmpty());
    _empty->setVisible(!any);
    _scroll->setVisible(any);
    _cards->layout()->invalidate();
}

QList<QWidget*> MemberAddingView::shownCards() const {
    QList<QWidget*> out;
    for (QWidget* card : _cardList) {
        if (!card->isHidden()) out.append(card);
    }
    return out;
}

void MemberAddingView::add(qsizetype index) {
    QWidget* card = _cardList.value(index);
    if (!card) return;
    const framework::UserInfo user = _state.candidateUsers[index];
    for (QPushButton* b : card->findChildren<QPushButton*>()) b->setEnabled(false);
    framework::bindTo(
        card,
        settled(_api->addResearchMembers(_projectId, user.userId), QStringLiteral("添加成员失败 ")),
        [this, card](const std::optional<research::ResearchMember>& member) {
            for (QPushButton* b : card->findChildren<QPushButton*>()) b->setEnabled(true);
            if (!member) return;
            framework::Application::toast(QStringLiteral("添加成功"));
            if (_actions.added) _actions.added();
        },
        QStringLiteral("添加成员"));
}

}  // namespace client
