/*
 * Writes a text report when a fatal signal ends the process. Installation copies the path, header
 * and kind into fixed globals, warms up the backtrace routines, gives the calling thread an
 * alternate stack and only then sets the handler, which later works from those globals. The
 * handler creates the report file, streams the text through an unbuffered writer and exits, so it
 * does not return once a report has been started. Threads other than the installing one get their
 * alternate stack through the separate per-thread call.
 */
#include "engine/platform/sys_crash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Everything the handler reads is prepared at installation: in the handler only async-signal-safe
// calls run (open, write, read, close, readlink, _exit and the backtrace routines, warmed up first).
constexpr size_t kMaxPath = 1000;  // 999 bytes and the terminator
// A longer header is cut to 1023 bytes, which leaves room for the terminator.
constexpr size_t kMaxHeader = 1024;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 256 * 1024;

char g_path[kMaxPath];
char g_header[kMaxHeader];
SysCrashKind g_kind = SysCrashKind::Normal;
// Set on entry to the handler and cleared by installation. SA_RESETHAND keeps the same signal from
// entering twice, but a SIGBUS raised while a SIGSEGV is being reported still comes in, and this
// flag catches it.
volatile sig_atomic_t g_inHandler = 0;

// Formats straight into write() without the heap or stdio, whose state may be broken when the
// signal arrives. As nothing is held back, its text stays in order with what backtrace_symbols_fd
// puts on the same descriptor. The caller keeps ownership of the descriptor.
class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) {}
  Writer& Text(const char* s) {
    Raw(s, std::strlen(s));
    return *this;
  }
  // Fills the buffer from its end: -42 stores '2', '4', '-' and then writes the last 3 bytes.
  // Negating in unsigned arithmetic keeps the lowest long long value defined, and the do loop
  // makes 0 print one digit.
  Writer& Dec(long long v) {
    char buf[24];
    size_t n = 0;
    unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      buf[sizeof buf - 1 - n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (v < 0) buf[sizeof buf - 1 - n++] = '-';
    Raw(buf + sizeof buf - n, n);
    return *this;
  }
  // Fixed width with leading zeros: where addresses have 64 bits, 0x1f comes out as
  // 0x000000000000001f. The first digit takes a shift of 60, the last a shift of 0.
  Writer& Hex(uintptr_t v) {
    char buf[2 + 2 * sizeof v];
    buf[0] = '0';
    buf[1] = 'x';
    for (size_t i = 0; i < 2 * sizeof v; ++i) {
      buf[2 + i] = "0123456789abcdef"[(v >> (4 * (2 * sizeof v - 1 - i))) & 0xF];
    }
    Raw(buf, sizeof buf);
    return *this;
  }
  // write() may take only part of the bytes, so the loop goes on from where it stopped. An
  // interrupted call is repeated; after another error, or a result of 0, the rest is dropped,
  // because the handler must not hang here.
  void Raw(const char* s, size_t n) {
    while (n > 0) {
      const ssize_t w = ::write(fd_, s, n);
      if (w <= 0) {
        if (w < 0 && errno == EINTR) continue;
        return;
      }
      s += w;
      n -= static_cast<size_t>(w);
    }
  }

 private:
  int fd_;
};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
  }
}

// A new report file: the name, then the name with '1' to '9' before its extension.
int CreateReportFile() {
  char path[kMaxPath];
  std::memcpy(path, g_path, sizeof path);
  const size_t len = std::strlen(path);
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) {
      // The digit replaces the character before a four-character extension: "crash.txt" has length
      // 9, so index 4 changes and the second name is "cras1.txt". Shorter paths have no such
      // character.
      if (len < 5) return -1;
      path[len - 5] = static_cast<char>('0' + attempt);
    }
    // O_EXCL makes the test for an existing file and its creation one step, so two processes with
    // the same path cannot take the same report file.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The context is the machine state the kernel saved at the signal, so these are the registers of
// the interrupted code and not the handler's own. Other processors get no register section.
void WriteRegisters(Writer& w, void* context) {
  if (!context) return;
#if defined(__x86_64__)
  const auto* uc = static_cast<const ucontext_t*>(context);
  static constexpr struct {
    const char* name;
    int reg;
  } kRegs[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX},
               {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
               {"rdi", REG_RDI}, {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10},
               {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
               {"r15", REG_R15}, {"eflags", REG_EFL}};
  w.Text("registers:\n");
  for (const auto& r : kRegs) {
    w.Text("  ").Text(r.name).Text(" = ").Hex(static_cast<uintptr_t>(uc->uc_mcontext.gregs[r.reg])).Text("\n");
  }
#elif defined(__aarch64__)
  const auto* uc = static_cast<const ucontext_t*>(context);
  w.Text("registers:\n  pc = ").Hex(uc->uc_mcontext.pc).Text("\n  sp = ").Hex(uc->uc_mcontext.sp).Text("\n");
  for (int i = 0; i < 31; ++i) w.Text("  x").Dec(i).Text(" = ").Hex(uc->uc_mcontext.regs[i]).Text("\n");
#else
  (void)w;
#endif
}

void CopyFile(Writer& w, const char* path) {
  // Only a regular file, opened without waiting: a FIFO in its place would hold the report.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  // Copied piece by piece until read() returns 0, because files under /proc report no useful size
  // in advance.
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) w.Raw(buf, static_cast<size_t>(n));
  ::close(fd);
}

void Handler(int sig, siginfo_t* info, void* context) {
  if (g_inHandler) {  // a fault while reporting: give up at once
    ::_exit(128 + sig);
  }
  g_inHandler = 1;
  const int fd = CreateReportFile();
  if (fd < 0) {
    // No report: the signal takes its default course (the handler was installed to run once).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    // The signal is blocked while its own handler runs, so the raised one stays pending and takes
    // its default course once this returns.
    return;
  }
  Writer w(fd);
  w.Text(g_header);
  w.Text("signal: ").Dec(sig).Text(" ").Text(SignalName(sig)).Text("\n");
  if (info) {
    w.Text("code: ").Dec(info->si_code).Text("\n");
    w.Text("address: ").Hex(reinterpret_cast<uintptr_t>(info->si_addr)).Text("\n");
  }
  char exe[512];
  // readlink() adds no terminator, hence the byte kept free for it; a longer path is cut to 511
  // bytes.
  const ssize_t exeLen = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (exeLen > 0) {
    exe[exeLen] = '\0';
    w.Text("executable: ").Text(exe).Text("\n");
  }
  w.Text("process: ").Dec(::getpid()).Text(", thread ").Dec(::gettid()).Text("\n");
  // The kind with the memory map includes the registers too, so only Normal leaves them out.
  if (g_kind != SysCrashKind::Normal) WriteRegisters(w, context);
  w.Text("backtrace:\n");
  void* frames[128];
  const int count = ::backtrace(frames, 128);
  ::backtrace_symbols_fd(frames, count, fd);
  if (g_kind == SysCrashKind::WithMemoryMap) {
    w.Text("memory map:\n");
    CopyFile(w, "/proc/self/maps");
  }
  ::fsync(fd);
  ::close(fd);
  ::_exit(128 + sig);
}

}  // namespace

// Keeps an alternate stack that is already in place and large enough, so repeated calls on one
// thread map nothing new. Otherwise it maps a stack and registers it, unmapping it again if the
// registration fails.
bool sysCrashPrepareThread() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= kAltStackSize) {
    return true;
  }
  void* stack = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return false;
  stack_t alt{};
  alt.ss_sp = stack;
  alt.ss_size = kAltStackSize;
  if (::sigaltstack(&alt, nullptr) != 0) {
    ::munmap(stack, kAltStackSize);
    return false;
  }
  return true;  // the stack belongs to the thread for its whole life
}

bool sysInstallCrashHandler(std::string_view reportPath, SysCrashKind kind, std::string_view header) {
  // The path is later used as a C string, so an embedded zero byte would silently cut it short.
  if (reportPath.empty() || reportPath.size() >= kMaxPath || reportPath.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memset(g_path, 0, sizeof g_path);
  std::memcpy(g_path, reportPath.data(), reportPath.size());
  const size_t headerLen = header.size() < kMaxHeader - 1 ? header.size() : kMaxHeader - 1;
  std::memset(g_header, 0, sizeof g_header);
  std::memcpy(g_header, header.data(), headerLen);
  g_kind = kind;
  g_inHandler = 0;

  // backtrace() loads its unwinder on first use, which is not safe inside a signal handler.
  void* warm[4];
  ::backtrace(warm, 4);
  // A thread without an alternate stack runs the handler on its ordinary one, so installation goes
  // on whatever this returns.
  sysCrashPrepareThread();

  struct sigaction action{};
  action.sa_sigaction = &Handler;
  // SA_ONSTACK lets the handler run when the ordinary stack is exhausted. SA_RESETHAND restores
  // the default action on entry.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) {
    if (::sigaction(sig, &action, nullptr) != 0) return false;
  }
  return true;
}

// Handlers that were in place before installation are not brought back, and alternate stacks stay
// mapped.
void sysUninstallCrashHandler() {
  for (int sig : kSignals) ::signal(sig, SIG_DFL);
}
