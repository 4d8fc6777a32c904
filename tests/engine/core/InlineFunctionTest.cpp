#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/InlineFunction.h"

namespace {

// Counts the callables alive, so copies, moves and resets are seen to destroy each once.
struct Counted {
  static inline int alive = 0;
  std::shared_ptr<int> hits =
      std::make_shared<int>(0);  // not trivially copyable, like a weak reference
  const void* where = nullptr;
  Counted() { ++alive; }
  Counted(const Counted& o) : hits(o.hits) { ++alive; }
  Counted(Counted&& o) noexcept : hits(std::move(o.hits)) { ++alive; }
  ~Counted() { --alive; }
  int operator()(int x) {
    where = this;
    return *hits += x;
  }
};

template <size_t Extra>
struct Large : Counted {
  std::array<char, Extra> padding{};
};

using Fn = vg::InlineFunction<int(int)>;

bool inside(const void* p, const Fn& f) {
  const char* b = reinterpret_cast<const char*>(&f);
  return p >= b && p < b + sizeof(f);
}

TEST(InlineFunction, SmallCallablesWithReferencesLiveInPlaceAndLargerOnesOnTheHeap) {
  {
    Counted c;
    Fn small(c);
    EXPECT_EQ(small(2), 2);
    // The copy that ran is the one inside the wrapper: nothing was allocated for it.
    const Counted* ran = nullptr;
    Fn probe([&ran, c](int) mutable {
      ran = &c;
      return 0;
    });
    probe(0);
    EXPECT_TRUE(inside(ran, probe));

    Large<64> big;
    Fn onHeap(big);
    EXPECT_EQ(onHeap(3), 3);
    EXPECT_EQ(big(1), 4);  // shares the counter with its copy
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(InlineFunction, CopiesMovesAndResetsKeepEachCallableOnce) {
  for (int large = 0; large < 2; ++large) {
    {
      Fn a = large ? Fn(Large<64>{}) : Fn(Counted{});
      EXPECT_EQ(Counted::alive, 1);
      Fn b = a;  // a copy shares the counter
      EXPECT_EQ(Counted::alive, 2);
      a(5);
      EXPECT_EQ(b(1), 6);
      Fn c = std::move(a);
      EXPECT_FALSE(a);
      EXPECT_EQ(Counted::alive, 2);
      c = b;
      EXPECT_EQ(Counted::alive, 2);
      b = nullptr;
      EXPECT_FALSE(b);
      EXPECT_EQ(Counted::alive, 1);
      c = std::move(c);
      EXPECT_EQ(c(1), 7) << "large " << large;
    }
    EXPECT_EQ(Counted::alive, 0) << "large " << large;
  }
}

TEST(InlineFunction, EmptyOnesSayNoAndThrowWhenCalled) {
  Fn none;
  EXPECT_FALSE(none);
  EXPECT_THROW(none(1), std::bad_function_call);
  int (*nullFn)(int) = nullptr;
  EXPECT_FALSE(Fn(nullFn));
  EXPECT_FALSE(Fn(std::function<int(int)>()));
  EXPECT_TRUE(Fn([](int x) { return x; }));
  vg::InlineFunction<std::string(const std::string&)> echo = [](const std::string& s) {
    return s + "!";
  };
  EXPECT_EQ(echo("hey"), "hey!");
}

}  // namespace
