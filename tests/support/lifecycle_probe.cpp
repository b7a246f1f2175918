/*
 * Holds one journal for the whole process, so its lines outlive an engine.
 */
#include "support/lifecycle_probe.h"

namespace elf::test {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

ELF_REGISTER(Probe)
ELF_REGISTER(QuietProbe)

}  // namespace elf::test
