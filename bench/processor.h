// The processor that a speed figure belongs to, from /proc/cpuinfo: its
// vendor, family, model and model name, as in "AuthenticAMD, family 25,
// model 1 (AMD EPYC 7763 64-Core Processor)".  The one reader of it: every
// program that prints a figure prints this with it, and make bench and
// bench-paths print it first through processor.cpp (processor.sh).
#ifndef DIVSC3_BENCH_PROCESSOR_H
#define DIVSC3_BENCH_PROCESSOR_H

#include <fstream>
#include <map>
#include <string>

namespace divsc3_bench {

inline std::string processor() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::map<std::string, std::string> field;
  // The first processor's block, up to its blank line.
  for (std::string line; std::getline(cpuinfo, line) && !line.empty();) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto key_end = line.find_last_not_of(" \t", colon - 1);
    const auto value = line.find_first_not_of(' ', colon + 1);
    field[line.substr(0, key_end + 1)] =
        value == std::string::npos ? "" : line.substr(value);
  }
  const auto get = [&field](const char *key) {
    const auto it = field.find(key);
    return it == field.end() || it->second.empty() ? std::string("unknown")
                                                   : it->second;
  };
  if (const auto vendor = field.find("vendor_id");
      vendor == field.end() || vendor->second.empty())
    return "unknown (/proc/cpuinfo gives no vendor): name it beside any "
           "figure below";
  return get("vendor_id") + ", family " + get("cpu family") + ", model " +
         get("model") + " (" + get("model name") + ")";
}

} // namespace divsc3_bench

#endif
