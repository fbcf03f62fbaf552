// The constructed worst cases' data file (accuracy/worst_cases.txt), read by
// the test that holds them against both oracles and by the accuracy report.
// One case per line: the four operands as binary32 bit patterns in hex, then
// '#' and a comment whose first word names the family.  Blank lines and lines
// that hold only a comment are skipped.
#ifndef DIVSC3_CHECK_WORST_CASES_FILE_H
#define DIVSC3_CHECK_WORST_CASES_FILE_H

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace divsc3_check {

struct worst_case {
  std::uint32_t o[4]; // a, b, c, d
  std::string family; // the comment's first word, "unnamed" without one
  std::string line;   // as written
};

// Appends the cases in `path` to `cases`.  Returns "" on success, and
// otherwise what is wrong, with the line's number.
// The messages start from `file`, a named string, not from a temporary
// std::string appended to: under LTO, g++ 12 follows a constant path into
// the temporary's append and warns (-Wstringop-overread) of a read past the
// temporary's small buffer.
inline std::string read_worst_cases(const char *path,
                                    std::vector<worst_case> &cases) {
  const std::string file(path);
  std::ifstream in(file);
  if (!in) return "cannot read " + file;
  std::string line;
  const std::size_t before = cases.size();
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = file + ":" + std::to_string(number);
    const std::size_t hash = line.find('#');
    std::istringstream fields(line.substr(0, hash));
    worst_case k{};
    int n = 0;
    for (std::string field; fields >> field; ++n) {
      char *end = nullptr;
      errno = 0;
      const unsigned long v = std::strtoul(field.c_str(), &end, 16);
      if (field.rfind("0x", 0) != 0 || *end != '\0' || errno != 0 ||
          v > 0xffffffffu)
        return where + ": '" + field + "' is not a binary32 bit pattern in hex";
      if (n < 4) k.o[n] = static_cast<std::uint32_t>(v);
    }
    if (n == 0) continue;
    if (n != 4) return where + ": " + std::to_string(n) + " operands, not 4";
    if (hash != std::string::npos)
      std::istringstream(line.substr(hash + 1)) >> k.family;
    if (k.family.empty()) k.family = "unnamed";
    k.line = line;
    cases.push_back(k);
  }
  if (cases.size() == before) return file + " holds no cases";
  return "";
}

} // namespace divsc3_check

#endif
