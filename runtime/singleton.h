#pragma once
// The engine's manager singletons (the file manager, the localisation, the resource manager, the
// font manager). They live in the runtime, below every engine folder that keeps one.
//
// cSingleton<T>::Instance creates the one object on first use (the implementation class that
// T's module names through cSingleton<T>::Create), registers it, and returns it. At process exit,
// after the game has ended, the registered singletons are destroyed last-registered first
// (cSingletonBase::DestroyAll, an exit step). Tests call DestroyAll to start again from nothing.
// Main thread only.

class cSingletonBase {
 public:
  cSingletonBase() = default;
  cSingletonBase(const cSingletonBase&) = delete;
  cSingletonBase& operator=(const cSingletonBase&) = delete;

  // Forgets the global instance pointer (the object is about to be destroyed).
  virtual void ClearInstance() = 0;
  virtual ~cSingletonBase() = default;
  // Appends the object to the list of singletons.
  virtual void RegisterSingleton();

  // Clears and destroys every registered singleton, last registered first.
  static void DestroyAll();
};

template <class T>
class cSingleton : public cSingletonBase {
 public:
  static T* Instance() {
    if (!instance_) {
      instance_ = Create();
      instance_->RegisterSingleton();
    }
    return instance_;
  }
  // True when the singleton has been created (and not destroyed since).
  static bool Exists() { return instance_ != nullptr; }

  void ClearInstance() override { instance_ = nullptr; }

 private:
  // Makes the implementation; defined by T's module.
  static T* Create();

  static inline T* instance_ = nullptr;
};
