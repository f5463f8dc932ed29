#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/platform/unsaved_work.h"
#include "quintarel/models/murn_user_profile.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quintarel {

class MurnAssetStore;

// The user profile of the active Murn as a form: name, department and title, specialties (in
// the order chosen), one working style and free notes, read from USER.md when built and by
// "重新加载" (not when the file changes otherwise) and written back whole as the profile's
// markdown by "保存画像". A write the store did not make shows "保存失败：" with its reason.
// While the shown profile differs from the one last read or written, it is unsaved work
// ("用户画像") that every way out of its page asks about. UI thread.
class UserProfileForm : public QWidget {
    Q_OBJECT
public:
    static const QStringList& specialtyChoices();
    // The titles of the working styles, in display order.
    static const QStringList& workStyleChoices();

    explicit UserProfileForm(std::shared_ptr<MurnAssetStore> store, QWidget* parent = nullptr);

    const QStringList& specialties() const { return _specialties; }
    const std::optional<QString>& workStyle() const { return _workStyle; }
    bool isSaving() const { return _saving; }

    void _loadProfile();
    void _save();
    void toggleSpecialty(const QString& specialty);
    void selectWorkStyle(const QString& title);

private:
    // The profile as the fields show it.
    MurnUserProfile shownProfile() const;
    void noteEdit();
    QWidget* _buildSection(const QString& title, const QString& hint, QWidget* body);
    QLineEdit* _buildTextField(const QString& label);
    QWidget* _buildSaveBar();
    void refresh();

    std::shared_ptr<MurnAssetStore> _store;
    QLineEdit* _name = nullptr;
    QLineEdit* _department = nullptr;
    QLineEdit* _title = nullptr;
    QPlainTextEdit* _notes = nullptr;
    QStringList _specialties;
    std::optional<QString> _workStyle;
    bool _saving = false;
    QList<QPushButton*> _specialtyChips;
    QList<QWidget*> _styleCards;
    QPushButton* _reload = nullptr;
    QPushButton* _saveButton = nullptr;
    bool _loading = false;
    // The markdown of the profile last read or written.
    QString _savedMarkdown;
    framework::UnsavedWork _unsaved{QStringLiteral("用户画像"), this};
};

}  // namespace quintarel
