#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {
class Player;
}

namespace engine::android {

// One message from the Java side: a method to call on the scene object named `target`, with one text.
struct InboundMessage {
    std::string target;
    std::string method;
    std::string text;
};

// Messages from the Java side, posted from any thread and delivered on the main thread between frames
// (at the start of each frame, before anything else of the frame runs). A drain delivers only what was
// waiting when it began: a message posted while it runs (an answer to a call made by a receiver, say)
// waits for the next frame. Bounded, and texts are capped, since the sender is outside the game.
class Mailbox {
  public:
    static constexpr size_t kCapacity = 1024;
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    using Receiver = std::function<void(const std::string& method, const std::string& text)>;

    explicit Mailbox(Player& player);
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // The running Player's mailbox; null without a Player.
    static Mailbox* Current();

    // Any thread. False, with a log line, when kCapacity messages wait already or the text is too long.
    bool Post(InboundMessage message);
    size_t waiting() const;

    // Main thread. One receiver per target; a later one replaces it. Returns an id for Unlisten.
    int Listen(std::string target, Receiver receiver);
    // Removes the receiver only if it is still the one with that id.
    void Unlisten(int id);

    // Delivers the messages waiting now; the Player does this once per frame. A message for a target
    // nobody listens to is logged and dropped; a receiver's exception is logged and the drain goes on.
    void Drain();

  private:
    struct Listener {
        int id;
        Receiver receiver;
    };

    Player& player_;
    int hookId_ = 0;
    mutable std::mutex mutex_;
    std::deque<InboundMessage> queue_;
    std::map<std::string, Listener, std::less<>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine::android
