/*
 * Stores a callable in a fixed buffer, or a heap pointer to it in the same buffer, and forgets its
 * type. What remains is ops_, a pointer to a static table of functions made for that type, through
 * which calls, copies, moves and destruction go. A null ops_ means empty, and the buffer then
 * holds nothing to destroy.
 */
#pragma once
// A callable wrapper like std::function that keeps callables of up to Capacity bytes in place,
// weak references and all (std::function keeps only trivially copyable ones of 16 bytes in
// place). Callbacks registered again on every pooled take then cost no allocation. Larger
// callables go to the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vg {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  // Excluding the wrapper's own type leaves copies and moves to the constructors below instead of
  // wrapping a wrapper.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {
    // A null function pointer or an empty std::function gives an empty wrapper, so the bool test
    // stays truthful.
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                  requires { f == nullptr; }) {
      if (f == nullptr) return;
    }
    if constexpr (fitsInPlace<D>()) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &kInPlace<D>;
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
      ops_ = &kOnHeap<D>;
    }
  }
  InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
    if (ops_) ops_->copy(buffer_, o.buffer_);
  }
  InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
    if (ops_) ops_->move(buffer_, o.buffer_);
    // The table's move already ended the source's hold, so the source must become empty or its
    // destructor would release the callable twice.
    o.ops_ = nullptr;
  }
  InlineFunction& operator=(const InlineFunction& o) {
    // The copy is made in a temporary first; if it throws, the current callable is untouched.
    if (this != &o) *this = InlineFunction(o);
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      ops_ = o.ops_;
      if (ops_) ops_->move(buffer_, o.buffer_);
      o.ops_ = nullptr;
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    // The callable is invoked as non-const even through a const wrapper, so a mutable lambda can
    // change its state.
    return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from) noexcept;  // leaves from destroyed
    void (*destroy)(void*) noexcept;
  };

  template <class D>
  static constexpr bool fitsInPlace() {
    // Moves are declared noexcept, so a type whose move may throw goes to the heap, where just the
    // pointer moves. At the default Capacity a 48-byte callable can stay in place and a 56-byte
    // one cannot.
    return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<D>;
  }
  template <class D>
  static D& held(void* p) {
    return *std::launder(reinterpret_cast<D*>(p));
  }
  template <class D>
  static D*& pointer(void* p) {
    return *reinterpret_cast<D**>(p);
  }

  template <class D>
  static constexpr Ops kInPlace{
      [](void* p, Args&&... args) -> R {
        return std::invoke(held<D>(p), std::forward<Args>(args)...);
      },
      [](void* to, const void* from) { ::new (to) D(held<D>(const_cast<void*>(from))); },
      [](void* to, void* from) noexcept {
        ::new (to) D(std::move(held<D>(from)));
        held<D>(from).~D();
      },
      [](void* p) noexcept { held<D>(p).~D(); }};
  template <class D>
  static constexpr Ops kOnHeap{
      [](void* p, Args&&... args) -> R {
        return std::invoke(*pointer<D>(p), std::forward<Args>(args)...);
      },
      [](void* to, const void* from) {
        pointer<D>(to) = new D(*pointer<D>(const_cast<void*>(from)));
      },
      [](void* to, void* from) noexcept { pointer<D>(to) = pointer<D>(from); },
      [](void* p) noexcept { delete pointer<D>(p); }};

  void reset() {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace vg
