#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/constants/res_icons.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/widgets/murn_page_services.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace framework {
class CircularSpinner;
}
namespace models {
class ItemStore;
}

namespace quintarel {

// "新建助理": icon, colour, name (2–20 characters), domain tags, language (the first Murn package
// of each language; the section is absent without any), description and the external-workspace
// switch, handed to MurnStore::createMurn for the signed-in account. Success closes it and shows
// a green toast "<icon label> <name> 已创建" for 2 s; any failure, the store's included, shows a
// red "创建失败：" with the reason and keeps it open with its choices. Both actions are disabled
// while creating; × closes it at any time. UI thread.
class CreateMurnDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    struct LanguageOption {
        QString label;
        qint64 value = 0;
        bool operator==(const LanguageOption&) const = default;
    };
    static constexpr int kMaxNameLength = 20;
    static constexpr int kMaxDescriptionLength = 100;

    CreateMurnDialog(MurnPageServices services, QWidget* parent);

    // Opens the dialog window-modal over `context`'s window; it deletes itself when closed.
    static CreateMurnDialog* open(QWidget* context, MurnPageServices services);

    static QList<framework::ResIcons::Entry> iconOptions();
    // (value, ARGB) in offer order.
    static QList<std::pair<qint64, quint32>> colourOptions();
    static QStringList domainOptions();
    // The first package of each language, in list order; none without an item store.
    static QList<LanguageOption> _getLanguageOptions(const models::ItemStore* items);
    // The field's message, or none when the name is valid.
    static std::optional<QString> validateName(const QString& name);
    // "murn_" + the first 8 code points of the trimmed name, every UTF-16 unit outside ASCII
    // letters, digits, "_" and U+4E00–U+9FA5 as "_", then "_" and the milliseconds.
    static QString _buildDirName(const QString& trimmedName, qint64 nowMs);

    QLineEdit* nameField() const { return _name; }
    QLabel* nameError() const { return _nameError; }
    QPlainTextEdit* descriptionField() const { return _description; }
    QPushButton* createButton() const { return _create; }
    QPushButton* cancelButton() const { return _cancel; }
    QToolButton* closeButton() const { return _close; }
    QCheckBox* externalWorkspaceSwitch() const { return _extWs; }
    const QList<QToolButton*>& iconTiles() const { return _iconTiles; }
    const QList<QToolButton*>& colourCircles() const { return _colourCircles; }
    const QList<QPushButton*>& domainChips() const { return _domainChips; }
    const QList<QPushButton*>& languageChips() const { return _languageChips; }

    framework::ResIcons::Entry selectedIcon() const { return _icon; }
    qint64 colorValue() const { return _color; }
    qint64 languageValue() const { return _language; }
    const QStringList& selectedDomains() const { return _domains; }
    int externalWorkspace() const { return _externalWorkspace; }
    bool isSubmitting() const { return _submitting; }

    void _submit();

private:
    void setSubmitting(bool submitting);
    void paintChoices();

    MurnPageServices _services;
    framework::ResIcons::Entry _icon = framework::ResIcons::assistant;
    QStringList _domains;
    qint64 _color = 1;
    qint64 _language = 0;
    int _externalWorkspace = 0;
    bool _submitting = false;
    QList<LanguageOption> _languages;
    QLineEdit* _name = nullptr;
    QLabel* _nameError = nullptr;
    QPlainTextEdit* _description = nullptr;
    QPushButton* _create = nullptr;
    QPushButton* _cancel = nullptr;
    QToolButton* _close = nullptr;
    QCheckBox* _extWs = nullptr;
    framework::CircularSpinner* _spinner = nullptr;
    QList<QToolButton*> _iconTiles;
    QList<QToolButton*> _colourCircles;
    QList<QPushButton*> _domainChips;
    QList<QPushButton*> _languageChips;
};

}  // namespace quintarel
