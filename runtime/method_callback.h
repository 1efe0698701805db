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
