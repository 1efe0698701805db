#include "runtime/singleton.h"

#include <vector>

#include "runtime/globals.h"

namespace {

// The registered singletons, in order of registration. Heap-held: it must outlive every static
// destructor, since DestroyAll runs as an exit step.
std::vector<cSingletonBase*>& Registered() {
  static std::vector<cSingletonBase*>* list = new std::vector<cSingletonBase*>;
  return *list;
}

}  // namespace

void cSingletonBase::RegisterSingleton() {
  static const bool exitStep = (RegisterExitStep("singletons", &cSingletonBase::DestroyAll), true);
  (void)exitStep;
  Registered().push_back(this);
}

void cSingletonBase::DestroyAll() {
  std::vector<cSingletonBase*>& list = Registered();
  while (!list.empty()) {
    cSingletonBase* last = list.back();
    list.pop_back();
    last->ClearInstance();
    delete last;
  }
  list.shrink_to_fit();
}
