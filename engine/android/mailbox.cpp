/*
 * Carries messages from any thread to receivers on the main thread: Post appends to a bounded
 * queue, and Drain, hooked in before each update, empties it and calls the receiver registered for
 * each target. The mutex guards the queue alone. The listeners are used without it, so Listen,
 * Unlisten and Drain must stay on one thread.
 */
#include "engine/android/mailbox.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine::android {

Mailbox::Mailbox(Player& player) : player_(player) {
    hookId_ = player_.AddHook(FramePhase::BeforeUpdate, [this] { Drain(); });
}

Mailbox::~Mailbox() {
    player_.RemoveHook(hookId_);
}

Mailbox* Mailbox::Current() {
    Player* player = Player::Current();
    return player ? &player->Service<Mailbox>() : nullptr;
}

bool Mailbox::Post(InboundMessage message) {
    if (message.text.size() > kMaxTextBytes) {
        Log::Warning("Mailbox: a message for " + message.target + "." + message.method + " of " +
                     std::to_string(message.text.size()) + " bytes is refused (the limit is " +
                     std::to_string(kMaxTextBytes) + ")");
        return false;
    }
    {
        // The lock ends with this block, so the warning below is logged without holding up other
        // threads. The message is moved from only when accepted and is still whole for that
        // warning.
        std::lock_guard lock(mutex_);
        if (queue_.size() < kCapacity) {
            queue_.push_back(std::move(message));
            return true;
        }
    }
    Log::Warning("Mailbox: " + std::to_string(kCapacity) + " messages wait already; a message for " +
                 message.target + "." + message.method + " is refused");
    return false;
}

size_t Mailbox::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int Mailbox::Listen(std::string target, Receiver receiver) {
    int id = nextId_++;
    listeners_[std::move(target)] = Listener{id, std::move(receiver)};
    return id;
}

void Mailbox::Unlisten(int id) {
    // Matches on the id, not the target, so the id of a replaced receiver finds nothing.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.second.id == id; });
}

void Mailbox::Drain() {
    std::deque<InboundMessage> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping frees the lock before receivers run; a receiver can then call Post without
        // deadlock.
        batch.swap(queue_);
    }
    for (const InboundMessage& message : batch) {
        auto found = listeners_.find(message.target);
        if (found == listeners_.end()) {
            Log::Warning("Mailbox: nobody listens to " + message.target + "; " + message.method +
                         " is dropped");
            continue;
        }
        // A copy: the receiver may unlisten or listen while it runs.
        Receiver receiver = found->second.receiver;
        try {
            receiver(message.method, message.text);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("Mailbox: a receiver threw");
        }
    }
}

}  // namespace engine::android
