// The game's entry point.
#include "runtime/log.h"

int main() {
  kqLog("game", "started; the application shell is not built yet, so the game ends here");
  return 0;
}
