#pragma once
// Global objects and their exit steps.
//
// Three kinds of globals exist, and none depends on the order in which C++ runs static
// initialisers:
// - Constant-initialised objects (`constinit`): plain data, usable before any code runs (the
//   character-class table, empty arrays and strings, empty curves and handles, identity matrices).
// - Objects built on first use (KQ_FIRST_USE): a function-local Global<T> whose exit step is
//   registered the first time the function runs.
// - The handle table and the resource registry: built on first need (HandleTable::Init).
//
// A global that owns anything (handles, resource references, strings, arrays) is a Global<T>: its
// storage is constant-initialised and the C++ run time never destroys it. Its owner registers an
// exit step instead (KQ_EXIT_STEP below). Exit steps run at process exit, last registered first.
// Registering a step builds the handle table first, and the table's own step (which frees the slot
// array) is always the first registered, so it runs after every other: the table outlives every
// global that holds handles.
//
// Engine code keeps no function-local static that holds handles. The C++ run time registers such
// a static's destructor when the static is first built, so the destructors run interleaved with
// the exit steps: one built before the first exit step was registered is destroyed after the
// steps, when the handle table is gone. KQ_FIRST_USE is the function-local form that is safe.
//
//   constinit Global<Array<String>> TypedCodes;
//   KQ_EXIT_STEP(typed_codes) { TypedCodes.Reset(); }
//
//   Array<int32_t>& SearchQueue() {
//     KQ_FIRST_USE(Array<int32_t>, queue);
//     return *queue;
//   }

#include <cstdint>
#include <memory>
#include <utility>

// An ordered list of exit steps; RunAll runs them last-first and leaves the list empty.
class ExitSteps {
 public:
  using Step = void (*)();
  static constexpr int kMaxSteps = 256;

  constexpr ExitSteps() = default;
  void Add(const char* name, Step step);
  void RunAll();
  int Count() const { return count_; }

 private:
  struct Entry {
    const char* name = nullptr;
    Step step = nullptr;
  };
  Entry entries_[kMaxSteps]{};
  int count_ = 0;
};

// The process's exit steps. Registering builds the handle table first (see above); the whole list
// runs once at process exit (std::atexit) or earlier when RunExitSteps is called.
void RegisterExitStep(const char* name, ExitSteps::Step step);
void RunExitSteps();

// Storage for a global object: constant-initialised, never destroyed by the C++ run time.
template <class T>
class Global {
 public:
  constexpr Global() : value_() {}
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;
  ~Global() {}  // intentionally empty: the registered exit step ends the object

  T& operator*() noexcept { return value_; }
  const T& operator*() const noexcept { return value_; }
  T* operator->() noexcept { return &value_; }
  const T* operator->() const noexcept { return &value_; }
  T& Get() noexcept { return value_; }

  // The usual exit step: destroys the object (releasing what it holds) and leaves a fresh one.
  void Reset() {
    std::destroy_at(&value_);
    std::construct_at(&value_);
  }

 private:
  union {
    T value_;
  };
};

struct ExitStepRegistration {
  ExitStepRegistration(const char* name, ExitSteps::Step step) { RegisterExitStep(name, step); }
};

// Defines the exit step `name` and registers it at start-up:  KQ_EXIT_STEP(my_cache) { ... }
#define KQ_EXIT_STEP(name)                                                                      \
  static void kq_exit_step_##name();                                                            \
  [[maybe_unused]] static const ExitStepRegistration kq_exit_registration_##name(#name,        \
                                                                                 &kq_exit_step_##name); \
  static void kq_exit_step_##name()

// Inside a function: a Global<Type> named `name`, whose exit step (Reset) is registered the first
// time the function runs.
#define KQ_FIRST_USE(Type, name)                                                          \
  static constinit Global<Type> name;                                                     \
  [[maybe_unused]] static const ExitStepRegistration kq_first_use_##name(#name, [] { name.Reset(); })
