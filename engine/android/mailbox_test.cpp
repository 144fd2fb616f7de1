/*
 * Checks the mailbox, the back key and the toasts against a real Player, using Step to run the
 * frames in which queued input is delivered. The mailbox fixture records what its receivers get
 * and captures the log, so refusals and dropped messages can be counted.
 */
#include "engine/android/mailbox.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/android/back_key.h"
#include "engine/android/toast.h"
#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine::android {
namespace {

struct Received {
    std::string method;
    std::string text;
};

class MailboxTest : public ::testing::Test {
  protected:
    Player player;
    CapturingLogSink log;
    // Refers to the Player's own service, so the player must be declared above it.
    Mailbox& mailbox = player.Service<Mailbox>();
    std::vector<Received> received;

    void ListenTo(const std::string& target) {
        mailbox.Listen(target, [this](const std::string& method, const std::string& text) {
            received.push_back({method, text});
        });
    }
};

TEST_F(MailboxTest, MessagesWaitForTheNextFrameAndArriveInOrder) {
    ListenTo("Bridge");
    mailbox.Post({"Bridge", "A", "1"});
    mailbox.Post({"Bridge", "B", "2"});
    // Posting alone calls no receiver; delivery takes a frame.
    EXPECT_TRUE(received.empty());
    player.Step(0.1f);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "A");
    EXPECT_EQ(received[1].text, "2");
    EXPECT_EQ(mailbox.waiting(), 0u);
}

TEST_F(MailboxTest, AMessagePostedDuringADrainWaitsForTheNextOne) {
    mailbox.Listen("Bridge", [this](const std::string& method, const std::string&) {
        received.push_back({method, ""});
        // Posts from inside the drain, which also shows that the queue's lock is not held while a
        // receiver runs.
        if (method == "Ask") mailbox.Post({"Bridge", "Answer", ""});
    });
    mailbox.Post({"Bridge", "Ask", ""});
    player.Step(0.1f);
    // Just "Ask" has arrived; the answer is still queued.
    ASSERT_EQ(received.size(), 1u);
    player.Step(0.1f);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].method, "Answer");
}

TEST_F(MailboxTest, PastItsCapacityANewMessageIsRefusedWithALogLine) {
    ListenTo("Bridge");
    for (size_t i = 0; i < Mailbox::kCapacity; ++i)
        ASSERT_TRUE(mailbox.Post({"Bridge", "M", std::to_string(i)}));
    // The queue holds 1024 messages by now, so this one is the first over the limit.
    EXPECT_FALSE(mailbox.Post({"Bridge", "M", "late"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    player.Step(0.1f);
    ASSERT_EQ(received.size(), Mailbox::kCapacity);
    // The last text is "1023", so the late message was turned away and did not push out an older
    // one.
    EXPECT_EQ(received.back().text, std::to_string(Mailbox::kCapacity - 1));
    EXPECT_TRUE(mailbox.Post({"Bridge", "M", "room again"}));
}

TEST_F(MailboxTest, AnOversizedTextIsRefused) {
    ListenTo("Bridge");
    // Exactly 65,536 bytes is still accepted; the next text, at 1,048,576 bytes, is well over.
    EXPECT_TRUE(mailbox.Post({"Bridge", "M", std::string(Mailbox::kMaxTextBytes, 'x')}));
    EXPECT_FALSE(mailbox.Post({"Bridge", "M", std::string(1 << 20, 'x')}));
    player.Step(0.1f);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(MailboxTest, UnknownTargetsAndThrowingReceiversAreLoggedAndTheDrainGoesOn) {
    mailbox.Listen("Thrower",
                   [](const std::string&, const std::string&) { throw std::runtime_error("bad"); });
    ListenTo("Bridge");
    // The two failing messages go ahead of the good one, so "reached" arrives only if the drain
    // survives both.
    mailbox.Post({"Nobody", "M", ""});
    mailbox.Post({"Thrower", "M", ""});
    mailbox.Post({"Bridge", "M", "reached"});
    EXPECT_NO_THROW(player.Step(0.1f));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].text, "reached");
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad"));
    // The single warning is for the unknown target; the throw is logged at exception level.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(MailboxTest, UnlistenRemovesOnlyTheReceiverWithThatId) {
    int old = mailbox.Listen("Bridge", [](const std::string&, const std::string&) {});
    ListenTo("Bridge");
    // ListenTo has already replaced this receiver, so its old id must leave the new one in place.
    mailbox.Unlisten(old);
    mailbox.Post({"Bridge", "M", ""});
    player.Step(0.1f);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(MailboxTest, OtherThreadsPostSafely) {
    ListenTo("Bridge");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 100; ++i) mailbox.Post({"Bridge", "M", ""});
        });
    for (std::thread& thread : threads) thread.join();
    player.Step(0.1f);
    // Four threads of 100 posts stay below the capacity of 1024, so a lower count would mean lost
    // messages.
    EXPECT_EQ(received.size(), 400u);
}

TEST(BackKeyTest, APressReadsAsDownForExactlyTheNextFrame) {
    Player player;
    EXPECT_FALSE(BackKey::GetDown());
    BackKey::Press();
    // A second press before the frame merges with the first and must not keep the key down for
    // another frame.
    BackKey::Press();
    EXPECT_FALSE(BackKey::GetDown());
    player.Step(0.1f);
    EXPECT_TRUE(BackKey::GetDown());
    player.Step(0.1f);
    EXPECT_FALSE(BackKey::GetDown());
}

TEST(ToastTest, ToastsAreKeptPerGame) {
    CapturingLogSink log;
    {
        Player player;
        Toast::Show("暂无广告！");
        ASSERT_EQ(Toast::Shown().size(), 1u);
        EXPECT_EQ(Toast::Shown()[0], "暂无广告！");
        EXPECT_TRUE(log.Contains("Toast: 暂无广告！"));
    }
    // Created after the first Player is gone, so a toast found here would have leaked between
    // games.
    Player next;
    EXPECT_TRUE(Toast::Shown().empty());
}

}  // namespace
}  // namespace engine::android
