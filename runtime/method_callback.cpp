/*
 * Looks up the target slot at the moment of each call, then runs the bound member through its
 * typed caller.
 */
#include "runtime/method_callback.h"

#include "runtime/log.h"

namespace {

bool Dropped(int32_t target) {
  kqLog("handles", "callback target slot %d holds no object of the bound class; call dropped", target);
  return false;
}

}  // namespace

bool MethodCallback::Invoke(HandleView argument) const {
  if (!call_) return false;
  BaseClass* object = HandleTable::Object(target_);
  // An empty slot and a failed class check in call_ end in the same log line.
  if (object && call_(*this, object, argument)) return true;
  return Dropped(target_);
}

bool KeyCallback::Invoke(int32_t key, int32_t flags) const {
  if (!call_) return false;
  BaseClass* object = HandleTable::Object(target_);
  if (object && call_(*this, object, key, flags)) return true;
  return Dropped(target_);
}
