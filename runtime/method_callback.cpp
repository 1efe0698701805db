#include "runtime/method_callback.h"

#include "runtime/log.h"

bool MethodCallback::Invoke(HandleView argument) const {
  if (!call_) return false;
  BaseClass* object = HandleTable::Object(target_);
  if (object && call_(*this, object, argument)) return true;
  kqLog("handles", "callback target slot %d holds no object of the bound class; call dropped", target_);
  return false;
}
