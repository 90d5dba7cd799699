#include "console/console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

namespace console {
namespace {

constexpr std::string_view kClear = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
constexpr int kEscapeWaitMs = 50;

// ---- Where bytes come from and go to: the real descriptors, or memory for the tests.
struct Fake {
  bool on = false;
  std::deque<std::string> chunks;
  std::string captured;
  long long clock = 0;
};
Fake fake;

long write_count = 0;

std::string out_buffer = [] {
  std::string s;
  s.reserve(16 * 1024);
  return s;
}();

void write_all(const char* data, std::size_t size) {
  ++write_count;
  if (fake.on) {
    fake.captured.append(data, size);
    return;
  }
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the reader is gone: the output is dropped
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// ---- The terminal. Raw mode (no echo, no line buffering) only during a key wait.
bool terminal_checked = false;
bool stdin_is_terminal = false;
bool stdout_is_terminal = false;
struct termios original_mode;
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t in_key_wait = 0;

void check_terminal() {
  if (terminal_checked) return;
  terminal_checked = true;
  stdout_is_terminal = ::isatty(STDOUT_FILENO);
  stdin_is_terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &original_mode) == 0;
}

void enter_raw() {  // async-signal-safe
  struct termios raw = original_mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Marked before the switch, so that a signal landing in between still puts the terminal back.
  raw_active = 1;
  // TCSANOW: keys typed ahead stay queued.
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) raw_active = 0;
}

void leave_raw() {  // async-signal-safe
  if (!raw_active) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &original_mode);
  raw_active = 0;
}

void on_fatal_signal(int sig) {
  leave_raw();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_stop_signal(int sig) {
  int saved_errno = errno;
  leave_raw();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);  // stops here until continued
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  sigemptyset(&again.sa_mask);
  sigaction(sig, &again, nullptr);
  if (in_key_wait && !raw_active) enter_raw();
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  if (in_key_wait && !raw_active) enter_raw();
  errno = saved_errno;
}

void restore_at_exit() {
  flush();
  leave_raw();
}

void install_terminal_guards() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_fatal_signal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
  action.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = on_continue;
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
}

struct ProgramSetup {
  ProgramSetup() {
    // A closed output must not kill the game in the middle of a key wait.
    ::signal(SIGPIPE, SIG_IGN);
    std::atexit(restore_at_exit);
  }
} program_setup;

// ---- The input buffer.
unsigned char in_buffer[4096];
std::size_t in_pos = 0, in_len = 0;
bool in_ended = false;
// Set by a number or word read: the next key wait first drops the rest of that answer's line.
bool after_answer = false;
int last_key = 0;

// Reads more bytes behind those still unread. False at the end of input.
bool fill_more() {
  if (in_ended) return false;
  if (in_pos > 0) {
    std::memmove(in_buffer, in_buffer + in_pos, in_len - in_pos);
    in_len -= in_pos;
    in_pos = 0;
  }
  if (in_len == sizeof in_buffer) return false;
  flush();
  if (fake.on) {
    if (fake.chunks.empty()) {
      in_ended = true;
      return false;
    }
    std::string& chunk = fake.chunks.front();
    std::size_t n = std::min(chunk.size(), sizeof in_buffer - in_len);
    std::memcpy(in_buffer + in_len, chunk.data(), n);
    chunk.erase(0, n);
    if (chunk.empty()) fake.chunks.pop_front();
    in_len += n;
    return true;
  }
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, in_buffer + in_len, sizeof in_buffer - in_len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // end of input, or an input that failed for good
      in_ended = true;
      return false;
    }
    in_len += static_cast<std::size_t>(n);
    return true;
  }
}

// The byte `ahead` places past the read position, or -1 when the input ends first.
int peek(std::size_t ahead = 0) {
  while (in_pos + ahead >= in_len)
    if (!fill_more()) return -1;
  return in_buffer[in_pos + ahead];
}

int next() {
  int c = peek();
  if (c >= 0) ++in_pos;
  return c;
}

bool is_blank(int c) {
  return c == ' ' || c == '\t';
}
bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void skip_spaces() {
  while (is_space(peek())) ++in_pos;
}

void drop_line() {
  for (int c = next(); c >= 0 && c != '\n'; c = next()) {
  }
}

// Step 1 of a key wait: the Enter that ended the last typed answer is not a key.
void drop_answer_line_end() {
  if (!after_answer) return;
  after_answer = false;
  std::size_t i = 0;
  while (is_blank(peek(i))) ++i;
  if (peek(i) == '\n')
    in_pos += i + 1;
  else if (peek(i) == '\r' && peek(i + 1) == '\n')
    in_pos += i + 2;
}

// On a terminal an Escape alone is a key: it is one if nothing follows within a moment.
bool more_follows_escape() {
  if (in_pos < in_len) return true;
  if (fake.on || !stdin_is_terminal) return peek() >= 0;
  struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&pfd, 1, kEscapeWaitMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && peek() >= 0;
}

int arrow_code(int final_byte) {
  switch (final_byte) {
    case 'A':
      return Key_Up;
    case 'B':
      return Key_Down;
    case 'C':
      return Key_Right;
    case 'D':
      return Key_Left;
    default:
      return 0;
  }
}

// Reads one key and gives its Windows code, 0 for any other key, -1 at the end of input.
int decode_key() {
  int c = next();
  switch (c) {
    case -1:
      return -1;
    case '\t':
      return Key_Tab;
    case 'q':
    case 'Q':
      return Key_Q;
    case 'w':
    case 'W':
      return Key_W;
    case 'e':
    case 'E':
      return Key_E;
    case 0x1b:
      break;
    default:
      return 0;
  }
  if (!more_follows_escape()) return Key_Escape;
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return Key_Escape;
  ++in_pos;
  // ESC O and one final byte, or a control sequence: ESC [, parameter and intermediate bytes,
  // then one final byte.
  bool plain = true;
  if (introducer == '[')
    while (peek() >= 0x20 && peek() <= 0x3f) {
      plain = false;
      ++in_pos;
    }
  // A byte that cannot end the sequence (a line end, say) is not part of it.
  int final_byte = peek();
  if (final_byte < 0x40 || final_byte > 0x7e) return 0;
  ++in_pos;
  return plain ? arrow_code(final_byte) : 0;
}

}  // namespace

void put(std::string_view text) {
  out_buffer.append(text);
}

void put_number(long long number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  out_buffer.append(digits, result.ptr);
}

void clear_screen() {
  put(kClear);
}

void flush() {
  if (out_buffer.empty()) return;
  check_terminal();
  if (stdout_is_terminal && !fake.on) {
    out_buffer.insert(0, kSyncBegin);
    out_buffer.append(kSyncEnd);
  }
  write_all(out_buffer.data(), out_buffer.size());
  out_buffer.clear();
}

bool wait_key() {
  flush();
  check_terminal();
  bool raw = stdin_is_terminal && !fake.on;
  if (raw) {
    install_terminal_guards();
    in_key_wait = 1;
    enter_raw();
  }
  drop_answer_line_end();
  last_key = decode_key();
  if (raw) {
    in_key_wait = 0;
    leave_raw();
  }
  return last_key >= 0;
}

bool key_pressed(int code) {
  return last_key == code;
}

int read_int() {
  flush();
  skip_spaces();
  if (peek() < 0) return 0;
  bool negative = false;
  if (peek() == '+' || peek() == '-') negative = next() == '-';
  long long value = 0;
  bool digits = false, in_range = true;
  for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
    ++in_pos;
    digits = true;
    if (value <= (1LL << 32))
      value = value * 10 + (c - '0');  // past this it is out of range anyway
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) in_range = false;
  if (!digits || !in_range) {
    drop_line();
    after_answer = false;
    return 0;
  }
  after_answer = true;
  return static_cast<int>(value);
}

void read_word(char* out, std::size_t capacity) {
  flush();
  skip_spaces();
  std::size_t n = 0;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++in_pos;
    if (n + 1 < capacity) out[n++] = static_cast<char>(c);
  }
  if (capacity > 0) out[n] = '\0';
  after_answer = n > 0;
}

bool out_of_input() {
  return in_pos >= in_len && in_ended;
}

long long now_seconds() {
  if (fake.on) return fake.clock;
  return static_cast<long long>(std::time(nullptr));
}

void sleep_until(long long second) {
  flush();
  if (fake.on) {
    if (fake.clock < second) fake.clock = second;
    return;
  }
  for (;;) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec >= second) return;
    struct timespec rest;
    rest.tv_sec = static_cast<time_t>(second - now.tv_sec - 1);
    rest.tv_nsec = 1'000'000'000L - now.tv_nsec;
    if (rest.tv_nsec >= 1'000'000'000L) {
      rest.tv_sec += 1;
      rest.tv_nsec -= 1'000'000'000L;
    }
    ::nanosleep(&rest, nullptr);
  }
}

namespace {
std::uint64_t random_state = 0;
}

void seed(unsigned value) {
  random_state = value;
}

int draw() {
  // splitmix64: consecutive seeds (seconds) still give unrelated first draws.
  std::uint64_t z = (random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

namespace testing {

void begin(std::string_view input, long long clock) {
  fake = Fake{};
  fake.on = true;
  fake.clock = clock;
  if (!input.empty()) fake.chunks.emplace_back(input);
  out_buffer.clear();
  in_pos = in_len = 0;
  in_ended = false;
  after_answer = false;
  last_key = 0;
  write_count = 0;
}

void feed(std::string_view chunk) {
  if (!chunk.empty()) fake.chunks.emplace_back(chunk);
}

std::string output() {
  flush();
  std::string text;
  text.swap(fake.captured);
  return text;
}

long long clock() {
  return fake.clock;
}
void set_clock(long long seconds) {
  fake.clock = seconds;
}
long writes() {
  return write_count;
}

}  // namespace testing
}  // namespace console
