// What the accuracy programs take from their command lines.
#ifndef DIVSC3_ACCURACY_COMMAND_LINE_H
#define DIVSC3_ACCURACY_COMMAND_LINE_H

#include <cerrno>
#include <cstdlib>
#include <iostream>

// `text` as a positive whole number; anything else stops `program` with a
// message that names the argument.
inline long positive_argument(const char *program, const char *text,
                              const char *what) {
  char *end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v <= 0) {
    std::cerr << program << ": " << what << " must be a positive integer, not '"
              << text << "'\n";
    std::exit(2);
  }
  return v;
}

#endif
