#include "research/widgets/research_cards.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/utils/date_utils.h"
#include "research/constants/research_phases.h"

namespace research {

namespace {

constexpr qint64 kCardDayMs = 86'400'000;
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kBlue(0x43, 0x8A, 0xFF);

void setTextColor(QWidget* w, const QColor& color) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, color);
    w->setPalette(palette);
}

QLabel* titleLabel(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

// Plain text wrapped into at most two lines. A page lays out hundreds of them: the size hints
// are read from the font's line height, and only the height for the given width lays the text
// out (once per width), where a word-wrapping QLabel lays it out for several trial widths. The
// text is set once; with wrapping turned off it is a plain QLabel.
class TwoLineLabel : public QLabel {
public:
    TwoLineLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setMaximumHeight(twoLines());
    }
    QSize sizeHint() const override {
        return wordWrap() ? QSize(0, twoLines()) : QLabel::sizeHint();
    }
    QSize minimumSizeHint() const override {
        return wordWrap() ? QSize(0, fontMetrics().lineSpacing()) : QLabel::minimumSizeHint();
    }
    // Another text: its height is laid out again.
    void setPlainText(const QString& text) {
        if (text == this->text()) return;
        setText(text);
        _width = -1;
    }
    int heightForWidth(int width) const override {
        if (!wordWrap()) return QLabel::heightForWidth(width);
        if (width != _width) {
            const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), 1 << 20),
                                                            Qt::TextWordWrap, text());
            _height = qMin(bounds.height(), twoLines());
            _width = width;
        }
        return _height;
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) _width = -1;
        QLabel::changeEvent(event);
    }

private:
    int twoLines() const { return fontMetrics().lineSpacing() * 2 + 2; }

    mutable int _width = -1;
    mutable int _height = 0;
};

// Grey text of at most two lines.
TwoLineLabel* detailLabel(const QString& text, QWidget* parent) {
    auto* label = new TwoLineLabel(text, parent);
    setTextColor(label, kGrey);
    return label;
}

// A small rounded tag painted directly: many of them sit on a page of cards. Given less than its
// width, it ends its text with an ellipsis inside its box.
class Tag : public QLabel {
public:
    Tag(const QString& text, const QColor& textColor, const QColor& background, QWidget* parent)
        : QLabel(text, parent), _background(background) {
        // Indexes and numbers come from the server: shown as typed.
        setTextFormat(Qt::PlainText);
        QFont font = this->font();
        font.setPixelSize(12);
        setFont(font);
        setTextColor(this, textColor);
        setContentsMargins(6, 1, 6, 1);
    }
    void setBackground(const QColor& background) {
        if (background == _background) return;
        _background = background;
        update();
    }
    QSize minimumSizeHint() const override {
        const QMargins m = contentsMargins();
        return {m.left() + m.right() + fontMetrics().horizontalAdvance(QChar(0x2026)),
                sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_background);
        p.drawRoundedRect(rect(), 4, 4);
        const QRect inside = contentsRect();
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inside, int(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()));
    }

private:
    QColor _background;
};

QLabel* tagLabel(const QString& text, const QColor& textColor, const QColor& background,
                 QWidget* parent) {
    return new Tag(text, textColor, background, parent);
}

QLabel* iconLabel(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIconPixmap(name, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// A row that scrolls sideways (wheel or touchpad) when its content is wider than the card; a
// plain clipping parent, cheaper than a scroll area on a page of cards.
class SidewaysRow : public QWidget {
public:
    SidewaysRow(QWidget* content, QWidget* parent) : QWidget(parent), _content(content) {
        content->setParent(this);
        setFixedHeight(content->sizeHint().height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {0, _content->sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }
    // After the content changed: back to its start, at its new width.
    void refit() {
        _offset = 0;
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        const int widest = std::max(0, _content->sizeHint().width() - width());
        const int offset = std::clamp(_offset - step / 4, 0, widest);
        if (offset == _offset || widest == 0) return event->ignore();
        _offset = offset;
        place();
        event->accept();
    }

private:
    void place() {
        _content->setGeometry(-_offset, 0, std::max(width(), _content->sizeHint().width()),
                              height());
    }

    QWidget* _content;
    int _offset = 0;
};

SidewaysRow* sidewaysRow(QWidget* content, QWidget* parent) {
    return new SidewaysRow(content, parent);
}

// Two rows of seven dots: report activity in green, device activity in orange.
class ActivityDots : public QWidget {
public:
    ActivityDots(QList<ActivityDay> reports, QList<ActivityDay> devices, QWidget* parent)
        : QWidget(parent), _reports(std::move(reports)), _devices(std::move(devices)) {
        setFixedSize(7 * 9, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        paintRow(p, _reports, QColor(0x4C, 0xAF, 0x50), 4);
        paintRow(p, _devices, QColor(0xFF, 0x98, 0x00), 13);
    }

private:
    static void paintRow(QPainter& p, const QList<ActivityDay>& days, const QColor& on, int y) {
        for (qsizetype i = 0; i < days.size(); ++i) {
            const int size = days[i].active ? 6 : 4;
            p.setBrush(days[i].active ? on : QColor(0x9E, 0x9E, 0x9E, 100));
            p.drawEllipse(QPointF(4.5 + 9 * i, y + 0.5), size / 2.0, size / 2.0);
        }
    }

    QList<ActivityDay> _reports;
    QList<ActivityDay> _devices;
};

}  // namespace

std::pair<QString, QColor> ProjectCard::dutyModeTag(std::optional<qint64> dutyMode) {
    switch (dutyMode.value_or(0)) {
        case 0:
            return {QStringLiteral("开放随访"), QColor(0x4C, 0xAF, 0x50, 200)};
        case 1:
            return {QStringLiteral("主试随访"), QColor(0x9C, 0x27, 0xB0, 200)};
        default:
            return {QStringLiteral("未知"), QColor(0x9E, 0x9E, 0x9E, 200)};
    }
}

ProjectCard::ProjectCard(const framework::UserProject& project, bool editable,
                         std::function<void()> onEdit, std::function<void()> onDetail,
                         QWidget* parent)
    : ResearchCardFrame(true, parent) {
    auto* head = new QHBoxLayout;
    _name = titleLabel(QString(), Qt::black, this);
    _name->setTextFormat(Qt::PlainText);
    head->addWidget(_name, 1);
    _tag = tagLabel(QString(), Qt::white, QColor(), this);
    head->addWidget(_tag);
    texts()->addLayout(head);
    _description = detailLabel(QString(), this);
    texts()->addWidget(_description);
    // The row takes its height from its text.
    _period = new QLabel(project.timeStr());
    _periodRow = sidewaysRow(_period, this);
    footer()->addWidget(_periodRow, 1);
    setProject(project, editable, std::move(onEdit), std::move(onDetail));
}

void ProjectCard::placeButtons(bool editable) {
    if (_detail && editable == (_edit != nullptr)) return;
    // Made again in the order they stand, which is the order Tab reaches them.
    delete _edit;
    delete _detail;
    _edit = nullptr;
    // Each calls the callback the card holds when it is tapped, not the one it was made with.
    const auto place = [this](const QString& text, const std::function<void()>& callback) {
        QWidget* button = cardButton(
            text, kBlue,
            [&callback] {
                if (callback) callback();
            },
            this);
        footer()->addWidget(button);
        button->show();
        return button;
    };
    if (editable) _edit = place(QStringLiteral("编辑"), _onEdit);
    _detail = place(QStringLiteral("详情"), _onDetail);
}

void ProjectCard::setProject(const framework::UserProject& project, bool editable,
                             std::function<void()> onEdit, std::function<void()> onDetail) {
    _onEdit = std::move(onEdit);
    _onDetail = std::move(onDetail);
    _name->setText(project.name);
    const auto [tagText, tagColor] = dutyModeTag(project.dutyMode);
    _tag->setText(tagText);
    static_cast<Tag*>(_tag)->setBackground(tagColor);
    static_cast<TwoLineLabel*>(_description)->setPlainText(project.description);
    _period->setText(project.timeStr());
    _period->adjustSize();
    static_cast<SidewaysRow*>(_periodRow)->refit();
    placeButtons(editable);
    textsChanged();
}

MemberCard::MemberCard(const ResearchMember& member, std::function<void()> onRemove,
                       QWidget* parent)
    : ResearchCardFrame(true, parent) {
    texts()->addWidget(titleLabel(member.userName, Qt::black, this));
    auto* phone = detailLabel(member.phone, this);
    phone->setWordWrap(false);
    phone->setTextFormat(Qt::PlainText);
    texts()->addWidget(phone);
    footer()->addWidget(new QLabel(member.createTimeStr(), this), 1);
    footer()->addWidget(cardButton(QStringLiteral("移除"), kBlue, std::move(onRemove), this));
}

UserCard::UserCard(const framework::UserInfo& user, std::function<void()> onAdd, QWidget* parent)
    : ResearchCardFrame(true, parent) {
    _name = titleLabel(QString(), Qt::black, this);
    texts()->addWidget(_name);
    _phone = detailLabel(QString(), this);
    texts()->addWidget(_phone);
    _created = new QLabel(this);
    footer()->addWidget(_created, 1);
    _add = cardButton(
        QStringLiteral("添加"), kBlue,
        [this] {
            if (_onAdd) _onAdd();
        },
        this);
    footer()->addWidget(_add);
    setUser(user, std::move(onAdd));
}

void UserCard::setAddEnabled(bool enabled) { _add->setEnabled(enabled); }

void UserCard::setUser(const framework::UserInfo& user, std::function<void()> onAdd) {
    _onAdd = std::move(onAdd);
    _name->setText(user.nickName);
    const QString phone = user.phoneNumber.value_or(QString());
    static_cast<TwoLineLabel*>(_phone)->setPlainText(
        phone.isEmpty() ? QStringLiteral("未绑定手机号") : phone);
    _created->setText(user.createTimeStr());
    textsChanged();
}

std::optional<qint64> SubjectCard::nextVisit(const models::UserSubject& subject,
                                             const std::optional<QString>& phases,
                                             qint64 todayStart) {
    if (subject.baseTime <= 0) return std::nullopt;
    for (const QString& phase : ResearchPhases::parse(phases.value_or(QString()))) {
        const qint64 date = subject.baseTime + ResearchPhases::offsetDays(phase) * kCardDayMs;
        if (date >= todayStart) return date;
    }
    return std::nullopt;
}

QList<ActivityDay> SubjectCard::activityDays(const framework::UsageMap& counts,
                                             const QList<QString>& days) {
    QList<ActivityDay> out;
    out.reserve(days.size());
    for (const QString& day : days) {
        bool active = false;
        for (const auto& [key, count] : counts) {
            if (key == day) active = count != 0;
        }
        out.append({day, active});
    }
    return out;
}

QColor SubjectCard::progressColor(qint64 progress) {
    if (progress >= 80) return QColor(0x4C, 0xAF, 0x50);
    if (progress >= 50) return QColor(0xFF, 0x98, 0x00);
    return QColor(0xF4, 0x43, 0x36);
}

SubjectCard::SubjectCard(const models::UserSubject& subject, std::function<void()> onAction,
                         Options options, QWidget* parent)
    : ResearchCardFrame(!options.compact, parent) {
    const bool active = subject.status != 0;
    setBackground(options.background);
    setLogoFaded(!active);

    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    // An unknown sex (any code but 1 and 2) shows no sign rather than a guessed one.
    if (subject.gender == 1 || subject.gender == 2) {
        const bool male = subject.gender == 1;
        auto* gender = new QLabel(male ? QStringLiteral("♂") : QStringLiteral("♀"), this);
        setTextColor(gender, male ? kBlue : QColor(0xE9, 0x1E, 0x63));
        head->addWidget(gender);
    }
    auto* name = titleLabel(subject.name, active ? Qt::black : kGrey, this);
    name->setTextFormat(Qt::PlainText);
    head->addWidget(name, 1);
    const bool hasAccount = active && subject.userId >= 1;
    const bool hasRecord = active && subject.clinicalId.value_or(0) >= 1;
    head->addWidget(iconLabel(QStringLiteral("person"), hasAccount ? kBlue : kGrey, 16, this));
    head->addWidget(
        iconLabel(QStringLiteral("medical_services"), hasRecord ? kBlue : kGrey, 16, this));
    texts()->addLayout(head);

    // The tags wrap onto further rows rather than run past the card's edge.
    auto* tags = new QWidget(this);
    auto* tagRow = new framework::FlowLayout(4, 4, tags);
    tagRow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const struct {
        const char* letter;
        qint64 progress;
        qint64 second;
        const char* progressName;
        const char* secondName;
    } figures[] = {
        {"Z", subject.mainProgress, subject.mainAverage, "主试进度：", "平均完成："},
        {"B", subject.subProgress, subject.subAverage, "被试进度：", "平均完成："},
        {"R", subject.taskProgress, subject.taskTotal, "任务进度：", "任务总数："},
    };
    for (const auto& f : figures) {
        if (f.progress < 0 || f.second < 0) continue;
        auto* tag = tagLabel(
            QStringLiteral("%1 %2% %3").arg(QLatin1String(f.letter)).arg(f.progress).arg(f.second),
            progressColor(f.progress), QColor(0xF5, 0xF5, 0xF5), tags);
        tag->setToolTip(QString::fromUtf8(f.progressName) + QString::number(f.progress) +
                        QStringLiteral("%\n") + QString::fromUtf8(f.secondName) +
                        QString::number(f.second) + QStringLiteral("个"));
        tagRow->addWidget(tag);
    }
    const QColor tagBackground(0xF5, 0xF5, 0xF5);
    tagRow->addWidget(
        tagLabel(QString::number(subject.age) + QStringLiteral("岁"), kGrey, tagBackground, tags));
    if (subject.hasIndex()) {
        tagRow->addWidget(tagLabel(*subject.subjectIndex, kGrey, tagBackground, tags));
    }
    tagRow->addWidget(tagLabel(subject.subjectNumStr(), kGrey, tagBackground, tags));
    texts()->addWidget(tags);

    if (options.compact) return;
    if (options.ownSubject) {
        footer()->addWidget(iconLabel(QStringLiteral("flag"), QColor(0xF4, 0x43, 0x36), 16, this));
    }
    if (framework::Config::isInternal) {
        const qint64 today = framework::getSomeDayStart(framework::Clock::now());
        if (const auto visit = nextVisit(subject, options.phases, today)) {
            footer()->addWidget(iconLabel(QStringLiteral("event"), kGrey, 14, this));
            footer()->addWidget(new QLabel(
                QStringLiteral("下次随访 ") +
                    QDateTime::fromMSecsSinceEpoch(*visit).toString(QStringLiteral("MM-dd")),
                this));
        }
    } else {
        const QString code = subject.code.value_or(QString());
        auto* invitation = new QLabel(
            QStringLiteral("邀请码：") + (code.isEmpty() ? QStringLiteral("无") : code), this);
        invitation->setTextFormat(Qt::PlainText);
        footer()->addWidget(invitation);
    }
    footer()->addStretch(1);
    const QList<QString> days = framework::buildUsageList();
    footer()->addWidget(new ActivityDots(activityDays(subject.reportActivityMap(), days),
                                         activityDays(subject.deviceActivityMap(), days), this));
    footer()->addWidget(
        cardButton(options.actionText, active ? Qt::black : kGrey, std::move(onAction), this));
}

}  // namespace research
