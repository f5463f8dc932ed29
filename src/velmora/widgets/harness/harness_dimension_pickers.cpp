#include "velmora/widgets/harness/harness_dimension_pickers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "framework/constants/code_labels.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"

namespace velmora {

namespace {

QVariantList pickerTextChoices(std::initializer_list<const char*> values) {
    QVariantList list;
    for (const char* v : values) list.append(QString::fromLatin1(v));
    return list;
}

QString pickerChoiceText(const HarnessChoiceLabel& label, const QVariant& choice) {
    const QString text = label ? label(choice) : QString();
    return text.isEmpty() ? choice.toString() : text;
}

void pickerSmallFont(QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    widget->setFont(font);
}

// A scrolling column of radio rows, one per choice, with the current one on; returns the group,
// whose ids are the choices' positions.
QButtonGroup* pickerRadioRows(HarnessDialog* dialog, int width, int vertical,
                              const QList<QString>& titles, int checkedIndex) {
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, vertical, 0, vertical);
    rows->setSpacing(0);
    auto* group = new QButtonGroup(dialog);
    for (int i = 0; i < titles.size(); ++i) {
        auto* row = new QRadioButton(titles[i], list);
        row->setObjectName(QStringLiteral("harnessPickerRow"));
        row->setChecked(i == checkedIndex);
        group->addButton(row, i);
        rows->addWidget(row);
    }
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(width);
    scroll->setMaximumHeight(420);
    dialog->content()->addWidget(scroll);
    return group;
}

}  // namespace

const QList<HarnessLanguageMenuEntry>& harnessLanguageMenu() {
    static const QList<HarnessLanguageMenuEntry> menu = {
        {QStringLiteral("助手 (zh)"), 1},   {QStringLiteral(" 全科 (hol)"), 25},
        {QStringLiteral("精神 (psy)"), 23}, {QStringLiteral("咨询 (cst)"), 2},
        {QStringLiteral("法律 (law)"), 3},  {QStringLiteral("English (en)"), 4},
        {QStringLiteral("薪资 (sal)"), 5},  {QStringLiteral("学习 (sol)"), 6},
        {QStringLiteral("技术 (tec)"), 7},  {QStringLiteral("护理 (nur)"), 8},
        {QStringLiteral("科研 (res)"), 9},  {QStringLiteral("量表 (sca)"), 10},
        {QStringLiteral("测验 (qiz)"), 11}, {QStringLiteral("门诊 (out)"), 12},
        {QStringLiteral("住院 (inp)"), 16}, {QStringLiteral("开发 (dev)"), 13},
        {QStringLiteral("风湿 (rhe)"), 14}, {QStringLiteral("来访 (vis)"), 22},
        {QStringLiteral("整合 (aql)"), 15}, {QStringLiteral("守护 (car)"), 19},
        {QStringLiteral("家庭 (fam)"), 21}, {QStringLiteral("创业 (lau)"), 24},
    };
    return menu;
}

QList<int> harnessLanguageTypes() {
    QList<int> types;
    for (const HarnessLanguageMenuEntry& entry : harnessLanguageMenu()) {
        types.append(entry.languageType);
    }
    return types;
}

namespace HarnessDimensionChoices {

QVariantList products() { return {1, 2, 3, 4}; }
QVariantList layers() { return pickerTextChoices({"velmora", "dravonis", "quintarel"}); }
QVariantList clientPlatforms() { return pickerTextChoices({"desktop", "mobile"}); }
QVariantList executionProfiles() { return pickerTextChoices({"full", "lite"}); }
QVariantList channels() { return pickerTextChoices({"stable", "canary", "dev"}); }

QString productLabel(const QVariant& product) {
    return framework::ProductLine::toName(product.toInt());
}

QString languageLabel(const QVariant& languageType) {
    return framework::LanguageType::toCode(languageType.toInt());
}

}  // namespace HarnessDimensionChoices

QWidget* buildDialogDimensionRow(const QVariantList& choices, const QString& label,
                                 std::function<void(const QVariant&)> onChanged,
                                 const QVariant& selected, HarnessChoiceLabel displayText) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    caption->setTextFormat(Qt::PlainText);
    caption->setFixedWidth(72);
    QFont font = caption->font();
    font.setWeight(QFont::Medium);
    caption->setFont(font);
    auto* box = new QComboBox(row);
    box->setObjectName(QStringLiteral("dimensionRowBox"));
    box->setAccessibleName(label);
    for (const QVariant& choice : choices)
        box->addItem(pickerChoiceText(displayText, choice), choice);
    box->setCurrentIndex(int(choices.indexOf(selected)));
    QObject::connect(box, &QComboBox::activated, row,
                     [box, onChanged = std::move(onChanged)](int index) {
                         if (index >= 0) onChanged(box->itemData(index));
                     });
    layout->addWidget(caption);
    layout->addWidget(box, 1);
    return row;
}

QCoro::Task<> showDimensionSwitchDialog(QWidget* opener, HarnessDimensionSelection current,
                                        std::function<void(HarnessDimensionSelection)> apply) {
    namespace choices = HarnessDimensionChoices;
    auto* dialog =
        new HarnessDialog(opener, QStringLiteral("切换维度"), 300, QStringLiteral("应用并刷新"));
    auto selection = std::make_shared<HarnessDimensionSelection>(current);
    const auto textSetter = [selection](QString HarnessDimensionSelection::*field) {
        return [selection, field](const QVariant& v) { (*selection).*field = v.toString(); };
    };
    dialog->content()->addWidget(buildDialogDimensionRow(
        choices::products(), QStringLiteral("Product"),
        [selection](const QVariant& v) { selection->product = v.toInt(); }, current.product,
        choices::productLabel));
    dialog->content()->addWidget(
        buildDialogDimensionRow(choices::layers(), QStringLiteral("Layer"),
                                textSetter(&HarnessDimensionSelection::layer), current.layer));
    dialog->content()->addWidget(buildDialogDimensionRow(
        choices::clientPlatforms(), QStringLiteral("Platform"),
        textSetter(&HarnessDimensionSelection::clientPlatform), current.clientPlatform));
    dialog->content()->addWidget(buildDialogDimensionRow(
        choices::executionProfiles(), QStringLiteral("Profile"),
        textSetter(&HarnessDimensionSelection::executionProfile), current.executionProfile));
    dialog->content()->addWidget(
        buildDialogDimensionRow(choices::channels(), QStringLiteral("Channel"),
                                textSetter(&HarnessDimensionSelection::channel), current.channel));
    const bool applied = co_await HarnessDialog::run(opener, dialog);
    if (applied) apply(*selection);
}

QCoro::Task<> showLanguagePickerDialog(QWidget* opener, int current, QList<int> allowed,
                                       std::function<void(int)> onSelected) {
    auto* dialog =
        new HarnessDialog(opener, QStringLiteral("切换语种"), 260, QStringLiteral("应用"));
    QList<QString> titles;
    QList<int> types;
    int checked = -1;
    for (const HarnessLanguageMenuEntry& entry : harnessLanguageMenu()) {
        if (!allowed.contains(entry.languageType)) continue;
        if (entry.languageType == current) checked = int(types.size());
        titles.append(entry.label);
        types.append(entry.languageType);
    }
    QButtonGroup* group = pickerRadioRows(dialog, 260, 0, titles, checked);
    auto selected = std::make_shared<int>(current);
    QObject::connect(group, &QButtonGroup::idClicked, dialog,
                     [selected, types](int id) { *selected = types.value(id); });
    const bool applied = co_await HarnessDialog::run(opener, dialog);
    if (applied) onSelected(*selected);
}

QCoro::Task<> showSingleDimensionPicker(QWidget* opener, QVariantList choices, QString title,
                                        HarnessChoiceLabel label, QVariant current,
                                        std::function<void(const QVariant&)> onSelected) {
    auto* dialog = new HarnessDialog(opener, title, 240, QStringLiteral("应用"));
    QList<QString> titles;
    for (const QVariant& choice : choices) titles.append(pickerChoiceText(label, choice));
    QButtonGroup* group = pickerRadioRows(dialog, 240, 8, titles, int(choices.indexOf(current)));
    auto selected = std::make_shared<QVariant>(current);
    QObject::connect(group, &QButtonGroup::idClicked, dialog,
                     [selected, choices](int id) { *selected = choices.value(id); });
    const bool applied = co_await HarnessDialog::run(opener, dialog);
    if (applied) onSelected(*selected);
}

DimensionContextChip::DimensionContextChip(QVariantList choices, HarnessChoiceLabel label,
                                           std::function<void(const QVariant&)> onSelected,
                                           QWidget* parent)
    : QToolButton(parent),
      _choices(std::move(choices)),
      _label(std::move(label)),
      _onSelected(std::move(onSelected)) {
    setObjectName(QStringLiteral("dimensionContextChip"));
    pickerSmallFont(this);
    connect(this, &QToolButton::clicked, this, [this] {
        framework::fireAndForget(
            showSingleDimensionPicker(this, _choices, text(), _label, _current, _onSelected),
            QStringLiteral("dimension picker"));
    });
}

void DimensionContextChip::setCurrent(const QString& text, const QVariant& value) {
    setText(text);
    _current = value;
}

LanguageChip::LanguageChip(std::function<void()> onTap, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("languageChip"));
    pickerSmallFont(this);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(framework::kitIcon(QStringLiteral("language"),
                               framework::AppTheme::tokens().scheme.primary, 14));
    connect(this, &QToolButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void LanguageChip::setLanguageType(int languageType) {
    const QString code = framework::LanguageType::toCode(languageType);
    setText(code);
    setToolTip(QStringLiteral("当前语种：") + code + QStringLiteral("，切换后刷新当前 Tab 数据"));
}

}  // namespace velmora
