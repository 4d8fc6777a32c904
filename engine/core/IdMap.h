#pragma once
// A flat map from object instance ids to values: open addressing with linear
// probing and backward-shift erasure, so there are no tombstones and a table
// whose size holds steady never touches the heap again. It grows (doubling)
// when more than three quarters full and never shrinks. Walks see members in
// slot order; any insertion may move members, so references and iterators are
// good only until the next insertion or erasure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace vg {

template <class V>
class IdMap {
 public:
  using Entry = std::pair<int64_t, V>;

  IdMap() = default;
  IdMap(const IdMap&) = delete;
  IdMap& operator=(const IdMap&) = delete;
  IdMap(IdMap&& o) noexcept { swap(o); }
  IdMap& operator=(IdMap&& o) noexcept {
    IdMap(std::move(o)).swap(*this);
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }

  // Room for n members without growing.
  void reserve(size_t n) {
    size_t want = MinCapacity;
    while (want * 3 < n * 4) want *= 2;
    if (want > capacity_) rehash(want);
  }

  V* find(int64_t key) {
    const size_t at = slotOf(key);
    return at == npos ? nullptr : &slots_[at].second;
  }
  const V* find(int64_t key) const { return const_cast<IdMap*>(this)->find(key); }
  bool contains(int64_t key) const { return slotOf(key) != npos; }

  // The value under key, made (value-initialised) when missing.
  V& operator[](int64_t key) {
    if (V* v = find(key)) return *v;
    return place(key, V{});
  }

  V& insertOrAssign(int64_t key, V value) {
    if (V* v = find(key)) return *v = std::move(value);
    return place(key, std::move(value));
  }

  bool erase(int64_t key) {
    const size_t at = slotOf(key);
    if (at == npos) return false;
    eraseSlot(at);
    return true;
  }

  // Erases every member for which pred(key, value) holds; returns how many went.
  template <class Pred>
  size_t eraseIf(Pred pred) {
    size_t erased = 0;
    // A backward shift only moves members into the hole or later slots (or, wrapping, from the
    // front to the back), so re-testing the hole visits every member; one moved from the front
    // may be tested twice, which a pure test does not mind.
    for (size_t i = 0; i < capacity_; ++i)
      while (used_[i] && pred(std::as_const(slots_[i].first), slots_[i].second)) {
        eraseSlot(i);
        ++erased;
      }
    return erased;
  }

  void clear() {
    for (size_t i = 0; i < capacity_; ++i)
      if (used_[i]) {
        slots_[i] = Entry{};
        used_[i] = false;
      }
    size_ = 0;
  }

  template <class E>
  class Iter {
   public:
    Iter(E* slots, const bool* used, size_t at, size_t end)
        : slots_(slots), used_(used), at_(at), end_(end) {
      skip();
    }
    E& operator*() const { return slots_[at_]; }
    E* operator->() const { return &slots_[at_]; }
    Iter& operator++() {
      ++at_;
      skip();
      return *this;
    }
    bool operator==(const Iter& o) const { return at_ == o.at_; }

   private:
    void skip() {
      while (at_ < end_ && !used_[at_]) ++at_;
    }
    E* slots_;
    const bool* used_;
    size_t at_, end_;
  };
  using iterator = Iter<Entry>;
  using const_iterator = Iter<const Entry>;

  // Keys must not be changed through a walk.
  iterator begin() { return {slots_.get(), used_.get(), 0, capacity_}; }
  iterator end() { return {slots_.get(), used_.get(), capacity_, capacity_}; }
  const_iterator begin() const { return {slots_.get(), used_.get(), 0, capacity_}; }
  const_iterator end() const { return {slots_.get(), used_.get(), capacity_, capacity_}; }

  void swap(IdMap& o) noexcept {
    std::swap(slots_, o.slots_);
    std::swap(used_, o.used_);
    std::swap(capacity_, o.capacity_);
    std::swap(size_, o.size_);
  }

 private:
  static constexpr size_t MinCapacity = 16;
  static constexpr size_t npos = ~size_t{0};

  size_t home(int64_t key) const {
    // Ids are mostly consecutive: a Fibonacci mix spreads them over the table.
    const uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (capacity_ - 1);
  }

  size_t slotOf(int64_t key) const {
    if (size_ == 0) return npos;
    for (size_t i = home(key);; i = (i + 1) & (capacity_ - 1)) {
      if (!used_[i]) return npos;
      if (slots_[i].first == key) return i;
    }
  }

  V& place(int64_t key, V value) {
    if ((size_ + 1) * 4 > capacity_ * 3) rehash(capacity_ ? capacity_ * 2 : MinCapacity);
    size_t i = home(key);
    while (used_[i]) i = (i + 1) & (capacity_ - 1);
    slots_[i] = Entry{key, std::move(value)};
    used_[i] = true;
    ++size_;
    return slots_[i].second;
  }

  void eraseSlot(size_t hole) {
    const size_t mask = capacity_ - 1;
    for (size_t i = (hole + 1) & mask; used_[i]; i = (i + 1) & mask) {
      // A member may fill the hole when its home is not cyclically within (hole, i].
      const size_t h = home(slots_[i].first);
      const bool homeAfterHole = hole <= i ? (h > hole && h <= i) : (h > hole || h <= i);
      if (homeAfterHole) continue;
      slots_[hole] = std::move(slots_[i]);
      hole = i;
    }
    slots_[hole] = Entry{};
    used_[hole] = false;
    --size_;
  }

  void rehash(size_t capacity) {
    IdMap grown;
    grown.slots_ = std::make_unique<Entry[]>(capacity);
    grown.used_ = std::make_unique<bool[]>(capacity);  // value-initialised: all false
    grown.capacity_ = capacity;
    for (size_t i = 0; i < capacity_; ++i)
      if (used_[i]) grown.place(slots_[i].first, std::move(slots_[i].second));
    swap(grown);
  }

  std::unique_ptr<Entry[]> slots_;
  std::unique_ptr<bool[]> used_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

}  // namespace vg
