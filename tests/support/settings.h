// Sizes and seeds that a test takes from the environment, so that a soak can
// run the same suite for longer.
#ifndef DIVSC3_CHECK_SETTINGS_H
#define DIVSC3_CHECK_SETTINGS_H

#include <cstdlib>
#include <iostream>

namespace divsc3_check {

// The positive integer in the environment variable `name`, or `fallback` if
// it is unset; anything else stops the test with a message.
inline long setting(const char *name, long fallback) {
  const char *text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char *end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (*end != '\0' || value <= 0) {
    std::cerr << name << " must be a positive integer, not '" << text << "'\n";
    std::exit(2);
  }
  return value;
}

} // namespace divsc3_check

#endif
