/*
 * Reads whole files and replaces them by rename, so a reader of the final name meets the old
 * content or the new, not a half-written file. The main system calls first pass through allowed(),
 * where an installed fault hook can make them fail with a chosen errno. Successful changes are
 * reported to a single listener; both hooks are shared by the whole process. Error texts are built
 * from errno, so it must be read or preserved before another call can change it.
 */
#include "platform/services/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace elf::storage {
namespace fs = std::filesystem;

namespace {
// Returns false in every case, so a caller can report and give up in one statement; a null error
// drops the text.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string reason() { return std::strerror(errno); }

Fault& fault() {
  static Fault f;
  return f;
}

ChangeListener& changeListener() {
  static ChangeListener l;
  return l;
}

bool changed(const fs::path& file) {
  noteChange(file);
  return true;
}

// False, with errno set, when the seam makes this step fail.
bool allowed(Step step, const fs::path& file) {
  if (!fault()) return true;
  // The hook answers 0 to let the step go ahead, or an errno value such as ENOSPC to make it fail.
  int e = fault()(step, file);
  if (e == 0) return true;
  errno = e;
  return false;
}

bool writeAll(int fd, const fs::path& file, std::string_view text) {
  if (!allowed(Step::Write, file)) return false;
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text: if it accepts 60 of 100 bytes, the next round offers
    // the remaining 40.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal arrived before anything was written; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so one is supplied for the message the caller builds.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool readAll(int fd, const fs::path& file, std::string& out) {
  if (!allowed(Step::Read, file)) return false;
  std::string text;
  char buf[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buf, size_t(n));
  }
  // Handed over only after the end of the file was reached, so a failed read leaves the caller's
  // text as it was.
  out = std::move(text);
  return true;
}

// The rename itself lives in the folder's entry list; flushing the folder makes it durable.
void syncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename has already happened, so a failure here is not reported.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void removeQuietly(const fs::path& file) {
  // unlink may set errno itself, and callers may still need the error that led to the clean-up.
  int saved = errno;
  ::unlink(file.c_str());
  errno = saved;
}
}  // namespace

void setFault(Fault f) { fault() = std::move(f); }
void setChangeListener(ChangeListener l) { changeListener() = std::move(l); }
void noteChange(const fs::path& file) {
  if (changeListener()) changeListener()(file);
}

bool exists(const fs::path& path) {
  std::error_code ec;
  // With an error code the test gives false instead of throwing; folders give false too.
  return fs::is_regular_file(path, ec);
}

ReadStatus readFile(const fs::path& path, std::string& out, std::string* error) {
  // Not blocking, so a pipe put in place of a file is refused below instead of waited on.
  int fd = allowed(Step::Open, path) ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
  if (fd < 0) {
    // Only a file that is not there counts as Missing. Other failures, such as denied permission,
    // are Unreadable, because the file may hold data the caller must not overwrite.
    if (errno == ENOENT) {
      fail(error, path.string() + " does not exist");
      return ReadStatus::Missing;
    }
    fail(error, "cannot open " + path.string() + ": " + reason());
    return ReadStatus::Unreadable;
  }
  struct stat info {};
  bool ok = true;
  std::string why;
  // Asks about the open descriptor, not the path, so the check and the read concern the same file
  // even if the name is replaced in between.
  if (::fstat(fd, &info) != 0) {
    ok = false;
    why = "cannot read " + path.string() + ": " + reason();
  } else if (!S_ISREG(info.st_mode)) {
    ok = false;
    why = "cannot read " + path.string() + ": it is not a file";
  } else if (!readAll(fd, path, out)) {
    ok = false;
    why = "cannot read " + path.string() + ": " + reason();
  }
  ::close(fd);
  if (ok) return ReadStatus::Read;
  fail(error, why);
  return ReadStatus::Unreadable;
}

bool readText(const fs::path& path, std::string& out, std::string* error) {
  return readFile(path, out, error) == ReadStatus::Read;
}

bool writeText(const fs::path& path, std::string_view text, std::string* error) {
  fs::path temp = path;
  temp += ".tmp";
  // The temporary file sits beside the target, so the rename stays within one folder; O_TRUNC
  // clears what an interrupted write left behind.
  int fd = allowed(Step::Create, temp) ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  if (fd < 0) return fail(error, "cannot create " + temp.string() + ": " + reason());
  // The data is flushed before the rename; otherwise a power loss could leave the final name on
  // incomplete content.
  bool ok = writeAll(fd, temp, text) && allowed(Step::Sync, temp) && ::fsync(fd) == 0;
  std::string why = ok ? "" : reason();
  // close can report a late write error. An earlier failure keeps its own reason, already copied
  // into why.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = reason();
  }
  if (!ok) {
    removeQuietly(temp);
    return fail(error, "cannot write " + temp.string() + ": " + why);
  }
  if (!allowed(Step::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0) {
    why = reason();
    removeQuietly(temp);
    return fail(error, "cannot replace " + path.string() + ": " + why);
  }
  syncFolder(path.parent_path());
  return changed(path);
}

// Links the current content to a temporary name and renames that over the backup, since link
// refuses a name already in use; the old backup stays until the new one replaces it. A later
// writeText puts a new file under the original name, so the backup keeps the old content.
bool keepBackup(const fs::path& path, const fs::path& backup, std::string* error) {
  std::error_code ec;
  // After a failed write the backup already is the file (two names, one content): nothing to do.
  // Renaming a second name of it over the backup would do nothing at all and leave that name.
  if (fs::equivalent(path, backup, ec)) return true;
  fs::path temp = backup;
  temp += ".tmp";
  // A leftover temporary name would make link fail.
  removeQuietly(temp);
  if (!allowed(Step::Link, temp) || ::link(path.c_str(), temp.c_str()) != 0) {  // no hard links: copy
    std::string text;
    if (!readText(path, text, error)) return false;
    return writeText(backup, text, error);
  }
  if (!allowed(Step::Rename, backup) || ::rename(temp.c_str(), backup.c_str()) != 0) {
    std::string why = reason();
    removeQuietly(temp);
    return fail(error, "cannot replace " + backup.string() + ": " + why);
  }
  removeQuietly(temp);  // gone already unless the backup was a name of the same file after all
  return changed(backup);
}

fs::path setAside(const fs::path& path, std::string* error) {
  for (int n = 1; n < 1000; ++n) {
    fs::path target = path;
    target += ".unreadable-" + std::to_string(n);
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as taken and is not
    // overwritten by the rename.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (allowed(Step::Rename, target) && ::rename(path.c_str(), target.c_str()) == 0) {
      // The listener gets the old name, because that is where the file has vanished.
      changed(path);
      return target;
    }
    fail(error, "cannot rename " + path.string() + ": " + reason());
    return {};
  }
  fail(error, "too many unreadable copies of " + path.string());
  return {};
}

}  // namespace elf::storage
