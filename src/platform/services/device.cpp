/*
 * Answers questions about the device and passes requests on to hooks set by the front end. Device
 * records a request before it calls the hook, so a run without hooks still shows what was asked
 * for. The free platformName goes through the current engine's Device, while the identifier
 * functions need no engine or stored state.
 */
#include "platform/services/device.h"

#include <cstdio>
#include <random>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace elf {

// The names the window front end uses for these systems, known at compile time as they are there;
// a front end that knows better sets its own (installSdlDevice).
std::string Device::defaultPlatform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "Mac OS X";
#elif defined(__FreeBSD__)
  return "FreeBSD";
#else
  return "Unknown";
#endif
}

std::string device::platformName() {
  Engine* engine = Engine::current();
  return engine ? engine->service<Device>().platformName() : Device::defaultPlatform();
}

bool Device::isWebAddress(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. It is case-sensitive.
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://"))) return false;
  // Unsigned, so that UTF-8 bytes above 0x7f do not become negative and fail the test against
  // 0x20.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters inside
  }
  return url.size() > 8;
}

bool Device::setFullscreen(bool on) {
  fullscreen_ = on;
  // The listener hears the wish before the window is asked, even if the switch then fails or there
  // is none; the return value speaks only for the window.
  if (fullscreenListener_) fullscreenListener_(on);
  if (!fullscreenSwitch_) return false;
  if (!fullscreenSwitch_(on)) {
    log::warning("DEVICE: the window could not switch to {}", on ? "fullscreen" : "windowed");
    return false;
  }
  return true;
}

bool Device::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    log::warning("DEVICE: not opening '{}': only http and https addresses are opened", url);
    return false;
  }
  // Recorded before the opener runs, so the list also holds addresses the browser failed to open.
  opened_.push_back(url);
  if (!opener_) return true;
  if (!opener_(url)) {
    log::warning("DEVICE: the browser could not open {}", url);
    return false;
  }
  return true;
}

std::string Device::newIdentifier() {
  std::random_device rd;
  uint8_t b[16];
  for (size_t i = 0; i < 16; i += 4) {
    uint32_t v = rd();
    // Each draw gives four bytes, lowest first: 0x11223344 is stored as 44 33 22 11.
    for (size_t k = 0; k < 4; ++k) b[i + k] = uint8_t(v >> (8 * k));
  }
  b[6] = uint8_t((b[6] & 0x0f) | 0x40);  // version 4: random
  b[8] = uint8_t((b[8] & 0x3f) | 0x80);  // the standard variant
  // 32 digits, 4 hyphens and the terminating zero make 37.
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

// Checks the form only: the version and variant digits that newIdentifier sets are not looked at,
// and uppercase digits are refused.
bool device::isUniqueId(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = text[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace elf
