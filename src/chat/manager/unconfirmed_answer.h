#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace chat {

// The last answer of a card conversation that went to the server, kept until a card shows
// whether the server has it. The card answered coming back over a newer gateway connection than
// the one the answer went out on means the answer ended with that connection: it is to go again,
// once per connection. Any other card means the server has moved on, and the answer is
// forgotten. Connections are told apart by NetworkModuleSocket::connectionsOpened(). A value
// type; UI thread.
class UnconfirmedAnswer {
public:
    struct Action {
        QString type;
        QString text;
        QString data;
        int nodeId = -1;
        int chatId = -1;
    };
    // What a card is told apart by: its message type and its node.
    struct Card {
        qint64 type = -1;
        qint64 nodeId = -1;
        bool operator==(const Card&) const = default;
    };

    // Whether an action of this type is an answer that can go again on its own: not a refresh,
    // not a piece of a recording or an upload, nor the close of an upload whose pieces went
    // before it.
    static bool isAnswer(const QString& type);

    // `action` went out on connection `connection`: kept when it is an answer and a card naming
    // its node is shown, as the answer to that card.
    void sent(Action action, quint64 connection);
    // A card arrived on connection `connection` and is now the one shown. Returns the answer to
    // send again when the card is the one answered and the answer went out on an earlier
    // connection (it counts as sent on this one from now); otherwise nothing, and a kept answer
    // is forgotten.
    std::optional<Action> cardArrived(Card card, quint64 connection);
    // The kept answer when the connection it went out on ended before `connection`.
    std::optional<Action> lostBefore(quint64 connection) const;
    // A new conversation, or none: nothing is shown and nothing kept.
    void forget();

private:
    struct Kept {
        Action action;
        Card card;
        quint64 connection = 0;
    };
    std::optional<Card> _shown;
    std::optional<Kept> _kept;
};

}  // namespace chat
