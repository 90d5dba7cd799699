// Time: one clock for reading the time and for waiting on it.
#include "console/core.h"

namespace console {

long long now_seconds() {
  return backend::now_ms() / 1000;
}

void pause(int seconds) {
  flush();
  // The end is a second boundary on the wall clock, read once; the wait itself is measured on
  // the steady clock, so that a wall clock set meanwhile neither stalls nor skips it.
  long long wall = backend::now_ms();
  long long end = backend::steady_ms() + (wall / 1000 + seconds) * 1000 - wall;
  for (long long now = backend::steady_ms(); now < end; now = backend::steady_ms()) {
    end_if_ended();
    backend::sleep_ms(end - now);
    end_if_ended();
    if (core.full.on) draw_page();  // a resize or a continue during the wait
  }
  if (core.full.on) {  // keys pressed during the wait are dropped: a held arrow walks no further
    drop_come();
    // The Enter typed by habit after a one-key answer came during the wait: it went with them.
    core.in.enter_after_key = false;
  }
}

}  // namespace console
