#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"

class QScrollArea;
class QVBoxLayout;

namespace framework {
class GroupButtonController;
}

namespace chat {

class CardActionBar;
class CardOptionButton;
class ChatMgr;
class MultiOptionsWidget;

// The card of a choice among a message's options (options, card text, streamed text and summary
// messages). A single choice is reported the moment an option is tapped; a multiple choice by a
// confirm button that counts the chosen options and refuses an empty choice with the toast
// "请选择". "上一步" (when returnable) sends "trigger_back" through the locator's ChatMgr.
class OptionsCard : public QWidget {
    Q_OBJECT
public:
    using MultiConfirm =
        std::function<void(const QString& label, const QList<framework::OptionItem>& chosen)>;
    using Selected = std::function<void(const QString& value, int index, bool selected)>;

    struct Config {
        // The message as received: "text", "showImg", "img", "imgWidth", "imgHeight" and
        // "style" are read from it.
        framework::Json message = framework::Json::object();
        bool multiple = false;
        QList<framework::OptionItem> options;
        qint64 nodeId = -1;
        bool returnable = false;
        // The value of the option chosen before; empty for none.
        QString value;
        MultiConfirm onMultiConfirm;
        Selected onSelected;
        // The options come with a text (card text, streamed text, summary).
        bool textAttached = false;
        // Sends "上一步".
        std::shared_ptr<ChatMgr> chatMgr;
    };

    explicit OptionsCard(Config config, QWidget* parent = nullptr);
    ~OptionsCard() override;

    // The question shown, empty when there is none.
    QString question() const { return _question; }
    bool showsPicture() const { return _picture != nullptr; }
    QWidget* picture() const { return _picture; }
    bool showsCelebration() const { return _celebration; }
    bool isBottomStyle() const { return _bottomStyle; }
    // The single-choice buttons in order (empty in multiple mode).
    const QList<CardOptionButton*>& singleButtons() const { return _single; }
    MultiOptionsWidget* multiOptions() const { return _multi; }
    // The footer's action bars: the multiple-choice bar, or the bar holding "上一步".
    QList<CardActionBar*> actionBars() const;
    framework::GroupButtonController* singleController() const { return _singleController; }
    framework::GroupButtonController* multiController() const { return _multiController; }
    QScrollArea* body() const { return _scroll; }
    qsizetype optionCount() const { return _config.options.size(); }

    // The first option whose value equals `value` as text, or -1.
    static int indexOfValue(const QList<framework::OptionItem>& options, const QString& value);

    // As tall as the question, picture and options with the footer, at most the card view's
    // height: the scroll area inside only takes over when they do not fit.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSingleGroup(QWidget* parent, QVBoxLayout* into);
    void rebuildMultiBar();
    void confirmMultiple();
    void back();

    Config _config;
    QString _question;
    bool _bottomStyle = false;
    bool _celebration = false;
    QWidget* _picture = nullptr;
    framework::GroupButtonController* _singleController;
    framework::GroupButtonController* _multiController;
    QList<int> _chosenOrder;
    QList<CardOptionButton*> _single;
    MultiOptionsWidget* _multi = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _footer = nullptr;
    QVBoxLayout* _footerLayout = nullptr;
    CardActionBar* _multiBar = nullptr;
    CardActionBar* _backBar = nullptr;
};

}  // namespace chat
