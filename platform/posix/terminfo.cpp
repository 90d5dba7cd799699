// A terminal's description, where the build found terminfo (ncurses' tinfo). Apart from the
// terminal's code: terminfo's header defines a macro for the name of every capability, and a
// struct named screen.
#include <unistd.h>

#include "platform/posix/terminfo.h"

#ifdef HAVE_TERMINFO
#include <term.h>
#endif

namespace console::posix {

int terminfo_colours(const char* term) {
#ifdef HAVE_TERMINFO
  int error = 0;
  if (::setupterm(term, STDOUT_FILENO, &error) != 0) return -1;
  int colours = ::tigetnum(const_cast<char*>("colors"));
  ::del_curterm(cur_term);
  return colours > 0 ? colours : 0;
#else
  (void)term;
  return -1;
#endif
}

}  // namespace console::posix
