#include "client/features/project/member_adding_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/features/common/settled.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "research/widgets/research_cards.h"

namespace client {

namespace {
// A guess until a card is measured: two lines of text and the footer.
constexpr int kUserCardEstimate = 120;
}  // namespace

MemberAddingView::MemberAddingView(ProjectDetailState& state, qint64 projectId,
                                   std::shared_ptr<ProjectApi> api, Actions actions,
                                   QWidget* parent)
    : QWidget(parent),
      _state(state),
      _projectId(projectId),
      _api(std::move(api)),
      _actions(std::move(actions)),
      _search(new QLineEdit),
      _clear(new QToolButton) {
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
    _grid = new framework::VirtualMasonryGrid(300, 20);
    _cards = new framework::KeyedCards(
        {.create = [](int, QWidget* parent) -> QWidget* {
             return new research::UserCard({}, {}, parent);
         },
         .bind = [this](
                     QWidget* card,
                     const framework::KeyedCards::Entry& entry) { bindCard(card, entry.source); },
         .release = {},
         .estimate = [](const framework::KeyedCards::Entry&, int) { return kUserCardEstimate; }},
        _grid);
    _grid->setDelegate(_cards);
    _grid->setModel(_cards);
    column->addWidget(_grid, 1);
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
    ++_candidatesRevision;
    filter();
}

void MemberAddingView::setKeyword(const QString& keyword) {
    _state.memberKeyword = keyword;
    filter();
}

void MemberAddingView::filter() {
    const QString& keyword = _state.memberKeyword;
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < _state.candidateUsers.size(); ++i) {
        const framework::UserInfo& user = _state.candidateUsers[i];
        if (!matches(user, keyword)) continue;
        // The revision changes with the candidates and with the add waiting for its answer.
        const quint64 revision = _candidatesRevision * 2 + (_adding.contains(user.userId) ? 1 : 0);
        entries.append({QString::number(user.userId), revision, 0, i});
    }
    const bool any = !entries.isEmpty();
    _cards->setEntries(std::move(entries));
    // Laid out before the next paint, so a keystroke is painted once, as it ends.
    _grid->relayout();
    _clear->setVisible(!keyword.isEmpty());
    _empty->setVisible(!any);
    _grid->setVisible(any);
    if (_refocusRow >= 0 && _grid->itemOfKey(QString::number(_refocusUser)) < 0) {
        const int row = _refocusRow;
        _refocusRow = -1;
        _refocusUser = -1;
        focusRow(row);
    }
}

void MemberAddingView::focusRow(int row) {
    // Only while the keys are still here: a click elsewhere meanwhile keeps its focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus) && focus != _parkedFocus) return;
    _parkedFocus = nullptr;
    const int count = _grid->itemCount();
    if (count == 0) {
        _search->setFocus(Qt::OtherFocusReason);
        return;
    }
    row = std::min(row, count - 1);
    _grid->scrollToItem(row);
    if (auto* card =
            static_cast<research::UserCard*>(_grid->liveWidget(_cards->entries()[row].key))) {
        card->addButton()->setFocus(Qt::OtherFocusReason);
    }
}

void MemberAddingView::bindCard(QWidget* card, qsizetype index) {
    const framework::UserInfo& user = _state.candidateUsers[index];
    auto* userCard = static_cast<research::UserCard*>(card);
    userCard->setUser(user, [this, index] { add(index); });
    userCard->setAddEnabled(!_adding.contains(user.userId));
}

QList<framework::UserInfo> MemberAddingView::listed() const {
    QList<framework::UserInfo> out;
    for (const auto& entry : _cards->entries()) out.append(_state.candidateUsers[entry.source]);
    return out;
}

QWidget* MemberAddingView::cardFor(qint64 userId) {
    const QString key = QString::number(userId);
    const int row = _grid->itemOfKey(key);
    if (row < 0) return nullptr;
    _grid->scrollToItem(row);
    return _grid->liveWidget(key);
}

void MemberAddingView::add(qsizetype index) {
    if (index < 0 || index >= _state.candidateUsers.size()) return;
    const framework::UserInfo user = _state.candidateUsers[index];
    if (_adding.contains(user.userId)) return;
    // Read before the button is disabled: disabling it moves the focus on.
    const bool fromKeyboard = _grid->isAncestorOf(QApplication::focusWidget());
    const int row = _grid->itemOfKey(QString::number(user.userId));
    _adding.insert(user.userId);
    filter();
    // Where the disabled button sent the focus (perhaps past the view): still the keyboard's.
    if (fromKeyboard) _parkedFocus = QApplication::focusWidget();
    framework::bindTo(
        this,
        settled(_api->addResearchMembers(_projectId, user.userId), QStringLiteral("添加成员失败 ")),
        [this, userId = user.userId, fromKeyboard,
         row](const std::optional<research::ResearchMember>& member) {
            _adding.remove(userId);
            filter();
            if (!member) {
                if (fromKeyboard) focusRow(row);
                return;
            }
            // The account leaves the list with the members' reload; its row's next one
            // takes the keys then.
            if (fromKeyboard) {
                _refocusUser = userId;
                _refocusRow = row;
            }
            framework::Application::toast(QStringLiteral("添加成功"));
            if (_actions.added) _actions.added();
        },
        QStringLiteral("添加成员"));
}

}  // namespace client
