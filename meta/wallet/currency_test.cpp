/*
 * Checks a balance through its setter, its spend and debt queries, its in-place operators and its
 * texts. The tests attach a listener to the change event and compare what it recorded with the
 * balance afterwards, so a notification without a change fails as surely as a wrong number. Tables
 * of cases cover the edges: exact cover, zero, negative amounts and both 32-bit limits.
 */
#include "meta/wallet/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace Tovarin {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Counts Changed and remembers the value each one carried.
struct ChangeLog {
    explicit ChangeLog(Currency& currency) {
        // The handler keeps pointers to this log and to the currency, so a log must not be moved
        // or copied and must live as long as the currency can still change.
        currency.Changed.Add([this, &currency](Currency* changed) {
            EXPECT_EQ(changed, &currency);
            values.push_back(changed->Value());
        });
    }
    std::vector<std::int32_t> values;
};

TEST(CurrencyTest, ChangedIsRaisedOnlyForARealChange) {
    Currency coins(100);
    ChangeLog log(coins);
    coins.SetValue(100);
    // The operators change the balance itself, so their result can be dropped; adding 0 sets an
    // equal value and raises nothing.
    coins + 0;
    coins - 0;
    EXPECT_TRUE(log.values.empty());

    coins.SetValue(-20);  // no lower bound on a plain set
    EXPECT_EQ(log.values, (std::vector<std::int32_t>{-20}));
}

TEST(CurrencyTest, SpendTakesTheAmountOnlyWhenTheBalanceCoversIt) {
    struct Case {
        std::int32_t balance, amount;
        bool result;
        std::int32_t after, debt;
        size_t changes;
    };
    // In the last row the gap is 2147483647 + 2147483648 = 4294967295, which 32 bits cannot hold,
    // so the expected debt is kMax.
    const std::vector<Case> cases = {
        {100, 100, true, 0, 0, 1},                                      // exactly the balance
        {100, 40, true, 60, 0, 1},          {100, 0, true, 100, 0, 0},  // nothing to take
        {100, -5, true, 100, 0, 0},  // a negative amount takes and gives nothing
        {100, 150, false, 100, 50, 0},      {0, 1, false, 0, 1, 0},
        {-10, 0, false, -10, 10, 0},         // in debt: even a free price is not covered
        {kMin, kMax, false, kMin, kMax, 0},  // the debt saturates instead of wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " spend " << c.amount);
        Currency coins(c.balance);
        ChangeLog log(coins);
        EXPECT_EQ(coins.Debt(c.amount), c.debt);
        EXPECT_EQ(coins.HasAmount(c.amount), c.result);
        EXPECT_EQ(coins.Spend(c.amount), c.result);
        EXPECT_EQ(coins.Value(), c.after);
        EXPECT_EQ(log.values.size(), c.changes);
    }
}

TEST(CurrencyTest, AddAndSubtractWorkInPlaceAndSaturateAtTheLimits) {
    struct Case {
        std::int32_t start, add, subtract, after;
    };
    const std::vector<Case> cases = {
        {10, 5, 0, 15},
        {10, 0, 25, -15},
        {kMax - 1, 5, 0, kMax},
        {kMax, kMax, 0, kMax},
        {kMin + 1, 0, 5, kMin},
        {kMin, kMin, 0, kMin},
        {-1, 0, kMin, kMax},  // -1 - (-2^31) does not fit:
                              // stays at the top
        {0, 0, kMin, kMax},
        {kMin, kMax, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.add << " - " << c.subtract);
        Currency coins(c.start);
        // Each row uses 0 for the operation it does not test. For 0 - kMin the exact result is
        // 2147483648, one above kMax, so the balance stops at kMax.
        Currency& same = (coins + c.add) - c.subtract;
        EXPECT_EQ(&same, &coins);
        EXPECT_EQ(coins.Value(), c.after);
    }
}

TEST(CurrencyTest, TextsAreTheDecimalValueAndTheCounterForm) {
    Currency coins(1500);
    EXPECT_EQ(coins.String(), "1500");
    EXPECT_EQ(coins.PostfixString(), "1.50 k");
    coins.SetValue(-42);
    EXPECT_EQ(coins.String(), "-42");
}

}  // namespace
}  // namespace Tovarin
