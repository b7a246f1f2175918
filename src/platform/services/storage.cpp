#include "platform/services/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace elf::storage {
namespace fs = std::filesystem;

namespace {
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string reason() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The rename itself lives in the folder's entry list; flushing the folder makes it durable.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool readText(const fs::path& path, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return fail(error, "cannot read " + path.string());
  out = s.str();
  return true;
}

bool writeText(const fs::path& path, std::string_view text, std::string* error) {
  fs::path temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, "cannot create " + temp.string() + ": " + reason());
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  std::string why = ok ? "" : reason();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = reason();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(error, "cannot write " + temp.string() + ": " + why);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    why = reason();
    ::unlink(temp.c_str());
    return fail(error, "cannot replace " + path.string() + ": " + why);
  }
  syncFolder(path.parent_path());
  return true;
}

bool keepBackup(const fs::path& path, const fs::path& backup, std::string* error) {
  fs::path temp = backup;
  temp += ".tmp";
  std::error_code ec;
  fs::remove(temp, ec);
  fs::create_hard_link(path, temp, ec);
  if (ec) {  // a disk without hard links: copy instead
    std::string text;
    if (!readText(path, text, error)) return false;
    return writeText(backup, text, error);
  }
  if (::rename(temp.c_str(), backup.c_str()) != 0) {
    std::string why = reason();
    fs::remove(temp, ec);
    return fail(error, "cannot replace " + backup.string() + ": " + why);
  }
  return true;
}

fs::path setAside(const fs::path& path, std::string* error) {
  for (int n = 1; n < 1000; ++n) {
    fs::path target = path;
    target += ".unreadable-" + std::to_string(n);
    if (storage::exists(target)) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    fail(error, "cannot rename " + path.string() + ": " + reason());
    return {};
  }
  fail(error, "too many unreadable copies of " + path.string());
  return {};
}

}  // namespace elf::storage
