#include "quintarel/widgets/user_profile_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "quintarel/models/murn_user_profile.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_asset_store.h"

namespace quintarel {

namespace {

const QColor kProfileBlue(0xFF438AFFu);

struct WorkStyle {
    QString title;
    QString description;
};

const QList<WorkStyle>& workStyles() {
    static const QList<WorkStyle> styles{
        {QStringLiteral("门诊为主"), QStringLiteral("以门诊工作为主，患者流量大")},
        {QStringLiteral("病房为主"), QStringLiteral("以病房管理为主，重视查房")},
        {QStringLiteral("科研为主"), QStringLiteral("以科研工作为主，需要数据分析")},
        {QStringLiteral("教学为主"), QStringLiteral("以教学工作为主，带教实习生")},
        {QStringLiteral("综合型"), QStringLiteral("各项工作均衡，需要综合支持")},
    };
    return styles;
}

std::optional<QString> blankToNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A working-style card: a press anywhere on it chooses it.
class WorkStyleCard : public QFrame {
public:
    WorkStyleCard(const WorkStyle& style, std::function<void()> picked, QWidget* parent)
        : QFrame(parent), _picked(std::move(picked)) {
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        radio = new QRadioButton(this);
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this] { _picked(); });
        line->addWidget(radio, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(style.title, this);
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        texts->addWidget(title);
        auto* description = new QLabel(style.description, this);
        description->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(description);
        line->addLayout(texts, 1);
    }
    QRadioButton* radio;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _picked();
        QFrame::mousePressEvent(event);
    }

private:
    std::function<void()> _picked;
};

}  // namespace

const QStringList& UserProfileForm::specialtyChoices() {
    static const QStringList choices{QStringLiteral("临床"), QStringLiteral("科研"),
                                     QStringLiteral("教学"), QStringLiteral("管理"),
                                     QStringLiteral("护理"), QStringLiteral("康复")};
    return choices;
}

const QStringList& UserProfileForm::workStyleChoices() {
    static const QStringList titles = [] {
        QStringList list;
        for (const WorkStyle& style : workStyles()) list.append(style.title);
        return list;
    }();
    return titles;
}

UserProfileForm::UserProfileForm(std::shared_ptr<MurnAssetStore> store, QWidget* parent)
    : QWidget(parent), _store(std::move(store)) {
    setObjectName(QStringLiteral("userProfileForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* sections = new QVBoxLayout(page);
    sections->setContentsMargins(20, 16, 20, 16);
    sections->setSpacing(16);

    auto* basics = new QWidget(page);
    auto* basicsColumn = new QVBoxLayout(basics);
    basicsColumn->setContentsMargins(0, 0, 0, 0);
    _name = _buildTextField(QStringLiteral("姓名"));
    _department = _buildTextField(QStringLiteral("科室"));
    _title = _buildTextField(QStringLiteral("职称"));
    for (QLineEdit* field : {_name, _department, _title}) basicsColumn->addWidget(field);
    sections->addWidget(_buildSection(QStringLiteral("基本信息"), {}, basics));

    auto* chips = new QWidget(page);
    auto* flow = new framework::FlowLayout(8, 8, chips);
    for (const QString& specialty : specialtyChoices()) {
        auto* chip = new QPushButton(specialty, chips);
        chip->setObjectName(QStringLiteral("userProfileSpecialty:") + specialty);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this,
                [this, specialty] { toggleSpecialty(specialty); });
        flow->addWidget(chip);
        _specialtyChips.append(chip);
    }
    sections->addWidget(_buildSection(QStringLiteral("专业领域"),
                                      QStringLiteral("你主要从事哪些工作？可多选"), chips));

    auto* styles = new QWidget(page);
    auto* stylesColumn = new QVBoxLayout(styles);
    stylesColumn->setContentsMargins(0, 0, 0, 0);
    for (const WorkStyle& style : workStyles()) {
        const QString title = style.title;
        auto* card = new WorkStyleCard(
            style, [this, title] { selectWorkStyle(title); }, styles);
        card->setObjectName(QStringLiteral("userProfileStyle:") + title);
        stylesColumn->addWidget(card);
        _styleCards.append(card);
    }
    sections->addWidget(_buildSection(QStringLiteral("工作风格"),
                                      QStringLiteral("选择最接近你日常工作模式的选项"), styles));

    _notes = new QPlainTextEdit(page);
    _notes->setObjectName(QStringLiteral("userProfileNotes"));
    // Tab goes on to the save bar below instead of typing a tab into the notes.
    _notes->setTabChangesFocus(true);
    _notes->setPlaceholderText(
        QStringLiteral("补充任何你想让助理了解的信息，例如：常用术语、特殊工作习惯等..."));
    const int line = _notes->fontMetrics().lineSpacing();
    _notes->setMinimumHeight(line * 3 + 16);
    _notes->setMaximumHeight(line * 5 + 16);
    sections->addWidget(_buildSection(QStringLiteral("自定义备注"), {}, _notes));
    sections->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
    column->addWidget(_buildSaveBar());
    for (QLineEdit* field : {_name, _department, _title})
        connect(field, &QLineEdit::textChanged, this, &UserProfileForm::noteEdit);
    connect(_notes, &QPlainTextEdit::textChanged, this, &UserProfileForm::noteEdit);
    _loadProfile();
}

MurnUserProfile UserProfileForm::shownProfile() const {
    MurnUserProfile profile;
    profile.name = blankToNone(_name->text());
    profile.department = blankToNone(_department->text());
    profile.title = blankToNone(_title->text());
    profile.specialties = _specialties;
    if (_workStyle) profile.workPreferences = {*_workStyle};
    profile.customNotes = _notes->toPlainText().trimmed();
    return profile;
}

void UserProfileForm::noteEdit() {
    // Fields filled while the form is built or loaded are no edit.
    if (!_saveButton || _loading) return;
    _unsaved.mark(shownProfile().toMarkdown() != _savedMarkdown);
}

QWidget* UserProfileForm::_buildSection(const QString& title, const QString& hint, QWidget* body) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, section);
    heading->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    column->addWidget(heading);
    if (!hint.isEmpty()) {
        auto* note = new QLabel(hint, section);
        note->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        column->addWidget(note);
    }
    column->addWidget(body);
    return section;
}

QLineEdit* UserProfileForm::_buildTextField(const QString& label) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("userProfileField:") + label);
    field->setPlaceholderText(label);
    field->setMinimumHeight(36);
    return field;
}

QWidget* UserProfileForm::_buildSaveBar() {
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(20, 8, 20, 12);
    _reload = new QPushButton(framework::kitIcon(QStringLiteral("refresh"), kProfileBlue, 18),
                              QStringLiteral("重新加载"), bar);
    _reload->setObjectName(QStringLiteral("userProfileReload"));
    connect(_reload, &QPushButton::clicked, this, &UserProfileForm::_loadProfile);
    line->addWidget(_reload, 1);
    _saveButton = new QPushButton(framework::kitIcon(QStringLiteral("save"), Qt::white, 18),
                                  QStringLiteral("保存画像"), bar);
    _saveButton->setObjectName(QStringLiteral("userProfileSave"));
    _saveButton->setMinimumHeight(40);
    _saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #438AFF; color: white; border-radius: 8px; }"
                       "QPushButton:disabled { background: #B7CFFA; }"));
    auto* spinnerRow = new QHBoxLayout(_saveButton);
    spinnerRow->setContentsMargins(12, 0, 0, 0);
    auto* spinner = new framework::CircularSpinner(16, Qt::white, _saveButton);
    spinner->setVisible(false);
    spinnerRow->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(_saveButton, &QPushButton::clicked, this, &UserProfileForm::_save);
    line->addWidget(_saveButton, 2);
    return bar;
}

void UserProfileForm::_loadProfile() {
    if (!_store) return;
    const MurnUserProfile profile = MurnUserProfile::fromMarkdown(_store->userProfileContent());
    _loading = true;
    _name->setText(profile.name.value_or(QString()));
    _department->setText(profile.department.value_or(QString()));
    _title->setText(profile.title.value_or(QString()));
    _notes->setPlainText(profile.customNotes);
    _specialties = profile.specialties;
    for (const QString& preference : profile.workPreferences) {
        for (const QString& title : workStyleChoices()) {
            if (preference.contains(title)) {
                _workStyle = title;
                break;
            }
        }
        if (_workStyle) break;
    }
    _loading = false;
    _savedMarkdown = shownProfile().toMarkdown();
    refresh();
}

void UserProfileForm::toggleSpecialty(const QString& specialty) {
    if (!_specialties.removeOne(specialty)) _specialties.append(specialty);
    refresh();
}

void UserProfileForm::selectWorkStyle(const QString& title) {
    _workStyle = title;
    refresh();
}

void UserProfileForm::refresh() {
    for (QPushButton* chip : _specialtyChips) {
        const bool on = _specialties.contains(chip->text());
        chip->setProperty("selected", on);
        chip->setIcon(on ? framework::kitIcon(QStringLiteral("check_circle"), kProfileBlue, 16)
                         : QIcon());
        chip->setStyleSheet(
            on ? QStringLiteral("QPushButton { color: #438AFF; font-weight: 600; background: "
                                "#EAF2FF; border: 1.5px solid #438AFF; border-radius: 16px; "
                                "padding: 5px 14px; }")
               : QStringLiteral("QPushButton { color: #424242; font-weight: 400; background: "
                                "white; border: 1px solid #E0E0E0; border-radius: 16px; "
                                "padding: 5px 14px; }"));
    }
    for (qsizetype i = 0; i < _styleCards.size(); ++i) {
        auto* card = static_cast<WorkStyleCard*>(_styleCards[i]);
        const bool on = _workStyle == workStyleChoices()[i];
        card->radio->setChecked(on);
        card->setProperty("selected", on);
        card->setStyleSheet(on ? QStringLiteral(".QFrame { background: #EAF2FF; border: 1.5px "
                                                "solid #438AFF; border-radius: 8px; }")
                               : QStringLiteral(".QFrame { background: white; border: 1px solid "
                                                "#E0E0E0; border-radius: 8px; }"));
    }
    _reload->setEnabled(!_saving);
    _saveButton->setEnabled(!_saving);
    _saveButton->setIcon(_saving ? QIcon()
                                 : framework::kitIcon(QStringLiteral("save"), Qt::white, 18));
    if (auto* spinner = _saveButton->findChild<framework::CircularSpinner*>())
        spinner->setVisible(_saving);
    noteEdit();
}

void UserProfileForm::_save() {
    if (_saving || !_store) return;
    _saving = true;
    refresh();
    const QString markdown = shownProfile().toMarkdown();
    framework::bindTo(
        this, _store->replaceMemoryContent(markdown, QStringLiteral("user")),
        [this, markdown](MemoryWriteResult result) {
            _saving = false;
            // What was written is saved; an edit made while it was written is not.
            if (result.written) _savedMarkdown = markdown;
            refresh();
            if (!result.written) {
                qCWarning(lcQuintarel).noquote()
                    << "UserProfileForm: save failed" << result.reason.value_or(QString());
                framework::ToastOverlay::of(this)->showToast(QStringLiteral("保存失败：") +
                                                             result.reason.value_or(QString()));
                return;
            }
            framework::ToastOverlay::of(this)->showToast(QStringLiteral("已保存"));
        },
        QStringLiteral("UserProfileForm: save failed"));
}

}  // namespace quintarel
