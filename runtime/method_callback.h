#pragma once
// MethodCallback: how a widget calls back into its owner. It keeps the target's slot index (not
// counted, so a widget does not keep its owner alive) and a member function of the target's class
// that takes one handle:
//
//   onClick = MethodCallback::Bind(selfIndex, &ShopDialog::OnBuy);   // void OnBuy(Handle<Control>)
//   onClick.Invoke(Handle<Control>::FromIndexCounted(selfIndex));
//
// Invoke finds the object in the target slot and calls the member function with a counted copy of
// the argument, which the callee owns. When the slot no longer holds an object of the bound class
// (the owner is gone and the slot was reused), nothing is called and the fact is logged.
//
// KeyCallback is the same for a member function that takes a key code and the key flags (a text
// box hands its owner every key it gets):
//
//   box->KeyCallback = KeyCallback::Bind(selfIndex, &ProfileDialog::OnNameKey);  // void (int32_t, int32_t)

#include <cstdint>
#include <cstring>

#include "runtime/handle_table.h"

class MethodCallback {
 public:
  constexpr MethodCallback() = default;

  template <class C, class A>
  static MethodCallback Bind(int32_t target, void (C::*method)(Handle<A>)) {
    static_assert(std::is_base_of_v<BaseClass, C>, "callback targets live in the handle table");
    MethodCallback callback;
    callback.target_ = target;
    using Method = void (C::*)(Handle<A>);
    static_assert(sizeof(Method) <= sizeof callback.method_);
    std::memcpy(callback.method_, &method, sizeof(Method));  // read back as a Method in Call<C, A>
    callback.call_ = &Call<C, A>;
    return callback;
  }

  bool IsBound() const { return call_ != nullptr; }
  int32_t Target() const { return target_; }

  // Calls the bound method; returns false when there is nothing to call.
  bool Invoke(HandleView argument) const;

 private:
  using Caller = bool (*)(const MethodCallback&, BaseClass*, HandleView);

  template <class C, class A>
  static bool Call(const MethodCallback& self, BaseClass* object, HandleView argument) {
    C* target = dynamic_cast<C*>(object);
    if (!target) return false;
    void (C::*method)(Handle<A>) = nullptr;
    std::memcpy(&method, self.method_, sizeof method);
    Handle<A> copy;
    if constexpr (std::is_base_of_v<BaseClass, A>) {
      copy = Handle<A>::DynamicCast(argument);
    } else {
      copy = Handle<A>::FromIndexCounted(argument.index);
    }
    (target->*method)(static_cast<Handle<A>&&>(copy));
    return true;
  }

  int32_t target_ = 0;
  alignas(void*) unsigned char method_[2 * sizeof(void*)]{};  // the bound member function
  Caller call_ = nullptr;
};

class KeyCallback {
 public:
  constexpr KeyCallback() = default;

  template <class C>
  static KeyCallback Bind(int32_t target, void (C::*method)(int32_t, int32_t)) {
    static_assert(std::is_base_of_v<BaseClass, C>, "callback targets live in the handle table");
    KeyCallback callback;
    callback.target_ = target;
    using Method = void (C::*)(int32_t, int32_t);
    static_assert(sizeof(Method) <= sizeof callback.method_);
    std::memcpy(callback.method_, &method, sizeof(Method));  // read back as a Method in Call<C>
    callback.call_ = &Call<C>;
    return callback;
  }

  bool IsBound() const { return call_ != nullptr; }
  int32_t Target() const { return target_; }

  // Calls the bound method; returns false when there is nothing to call.
  bool Invoke(int32_t key, int32_t flags) const;

 private:
  using Caller = bool (*)(const KeyCallback&, BaseClass*, int32_t, int32_t);

  template <class C>
  static bool Call(const KeyCallback& self, BaseClass* object, int32_t key, int32_t flags) {
    C* target = dynamic_cast<C*>(object);
    if (!target) return false;
    void (C::*method)(int32_t, int32_t) = nullptr;
    std::memcpy(&method, self.method_, sizeof method);
    (target->*method)(key, flags);
    return true;
  }

  int32_t target_ = 0;
  alignas(void*) unsigned char method_[2 * sizeof(void*)]{};  // the bound member function
  Caller call_ = nullptr;
};
