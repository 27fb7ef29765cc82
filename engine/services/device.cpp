/*
 * Resolves the device id and carries out the device actions. Each action first passes through
 * note, which traces and stores it, and then reaches the installed DeviceEffects if there is one.
 * The record is therefore the same with or without effects; vibrate ends at the note.
 */
#include "engine/services/device.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/core/url.h"

namespace eng {

namespace fs = std::filesystem;

std::string DeviceServices::new_uuid() {
  std::random_device rd;
  std::array<unsigned char, 16> b{};
  // Four draws of 32 bits fill the 16 bytes, low byte first.
  for (size_t i = 0; i < b.size(); i += 4) {
    const uint32_t r = rd();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  // Keeps the low half and sets the high half to 4: 0xA7 becomes 0x47.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF, so the fourth
  // group starts with 8, 9, a or b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where is_uuid
    // expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[b[i] >> 4];
    s += hex[b[i] & 0x0F];
  }
  return s;
}

// Checks the shape only: hex digits of either case pass, and version and variant are not looked
// at.
bool DeviceServices::is_uuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

void DeviceServices::init(const std::string& data_dir, const std::string& id_override, bool headless) {
  // The first source that applies wins: override, headless id, kept file, new id. The first two
  // neither read nor write the file, and an override need not be a UUID.
  if (!id_override.empty()) {
    id_ = id_override;
    return;
  }
  if (headless) {
    id_ = kHeadlessDeviceId;
    return;
  }
  if (data_dir.empty()) {
    id_ = new_uuid();
    log_warning("Device id not kept: no data directory; the id lives for this run only");
    return;
  }
  const fs::path file = fs::path(data_dir) / kIdFile;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    // The file is saved with a line end, which would break the 36-character check. An empty file
    // fails that check too and gets a new id.
    const std::string kept = trim(ss.str());
    if (is_uuid(kept)) {
      id_ = kept;
      return;
    }
    log_warning("Device id file does not hold a device id; a new id replaces it", file.string());
  }
  id_ = new_uuid();
  // Written beside and renamed over, so a crash never leaves half an id.
  const fs::path tmp = file.string() + ".tmp";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (out) {
      out << id_ << '\n';
      out.flush();
      ok = static_cast<bool>(out);
    }
  }
  if (ok) {
    fs::rename(tmp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    log_error("Device id could not be kept; the id lives for this run only", file.string());
  }
}

void DeviceServices::note(const char* call, std::vector<std::string> args) {
  // The trace comes first because the next line moves args away.
  trace().emit("device", {{"call", call}, {"args", args}});
  calls_.push_back(DeviceCall{call, std::move(args)});
}

std::vector<std::string> DeviceServices::call_names() const {
  std::vector<std::string> out;
  for (const DeviceCall& c : calls_) out.push_back(c.call);
  return out;
}

void DeviceServices::set_screen_sleep_never() {
  note("set_screen_sleep_never", {});
  sleep_never_ = true;
  if (effects_) effects_->disable_screen_saver();
}

void DeviceServices::set_target_frame_rate(int fps) {
  note("set_target_frame_rate", {to_text(fps)});
  fps_ = fps;
  if (effects_) effects_->set_target_frame_rate(fps);
}

void DeviceServices::open_url(const std::string& url) {
  // Noted before the check, so refused addresses are recorded each time although the warning
  // appears once. Only the note is masked; the platform gets the address as given.
  note("open_url", {mask_url_credentials(url)});
  if (!usable_web_address(url)) {
    log_warning_once("device-open-url-refused", "Device open_url refused: not a usable http or https address");
    return;
  }
  if (effects_) effects_->open_url(url);
}

void DeviceServices::vibrate() { note("vibrate", {}); }

}  // namespace eng
