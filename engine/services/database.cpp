/*
 * Turns a path of segments and a JSON text into one checked write for a backend. A DatabaseRef
 * carries only its database pointer and segments; its write goes to
 * RealtimeDatabase::set_raw_json, which checks the input, notes the call and then calls the
 * backend's do_set. Both backends here end a write in post_completion, so the outcome is logged
 * from a later drain of the main-thread queue, not during the call.
 */
#include "engine/services/database.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/services/main_thread.h"
#include "engine/services/service_record.h"

namespace eng {

namespace fs = std::filesystem;

bool valid_path_segment(std::string_view s) {
  if (s.empty() || s.size() > 768) return false;
  for (char ch : s) {
    // Compared as unsigned: where plain char is signed, the bytes of non-ASCII UTF-8 text would be
    // negative and be refused as control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
      // percent_encode leaves "." as it is, so this refusal is what keeps a ".." segment out of
      // the local file path.
      case '/': case '.': case '#': case '$': case '[': case ']': return false;
      default: break;
    }
  }
  return true;
}

std::string percent_encode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Worst case: each byte becomes three characters. "+49" becomes "%2B49", as "+" is 0x2B with
  // high half 2 and low half B.
  out.reserve(s.size() * 3);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

DatabaseRef DatabaseRef::child(std::string_view segment) const {
  // Works on a copy, so the reference it is called on keeps its own path. The segment is not
  // checked until a write.
  std::vector<std::string> p = path_;
  p.emplace_back(segment);
  return DatabaseRef(db_, std::move(p));
}

std::string DatabaseRef::path_text() const {
  std::string out;
  for (size_t i = 0; i < path_.size(); ++i) {
    if (i) out += '/';
    out += path_[i];
  }
  return out;
}

void DatabaseRef::set_raw_json(const std::string& json) const {
  if (db_) db_->set_raw_json(path_, json);
}

void RealtimeDatabase::set_raw_json(const std::vector<std::string>& path, const std::string& json) {
  std::string text, encoded;
  // An empty path, the root, starts out refused. A bad segment does not end the loop, so the log
  // shows the whole path.
  bool ok = !path.empty();
  for (size_t i = 0; i < path.size(); ++i) {
    if (i) {
      text += '/';
      encoded += '/';
    }
    text += path[i];
    encoded += percent_encode(path[i]);
    if (!valid_path_segment(path[i])) ok = false;
  }
  if (!ok) {
    log_error("Database path refused; nothing sent", text);
    return;
  }
  // Only checks the syntax; the backend gets the caller's text unchanged. The call is noted after
  // both checks, so a refused write leaves no record.
  if (!nlohmann::json::accept(json)) {
    log_error("Database value is not valid JSON; nothing sent", text);
    return;
  }
  note_service_call(record_, "database", "set_raw_json", nlohmann::ordered_json::array({text, json}));
  do_set(text, encoded, json);
}

void RealtimeDatabase::post_completion(MainThreadQueue& queue, std::string path_text, bool ok, std::string detail) {
  // The callback owns its strings and captures no database, so it can run after the database is
  // gone.
  queue.post([path_text = std::move(path_text), ok, detail = std::move(detail)] {
    if (ok) log_info("Database write completed", path_text);
    else log_warning(format("Database write failed: {0}", detail), path_text);
  });
}

// ---- local ----

LocalDatabase::LocalDatabase(MainThreadQueue& queue, std::string data_dir)
    : RealtimeDatabase(queue, nullptr), dir_(std::move(data_dir)) {}

std::string LocalDatabase::file_for(const std::string& encoded) const {
  if (dir_.empty()) return {};
  // The encoded path "Users/%2B49" gives "<data dir>/database/Users/%2B49.json".
  return (fs::path(dir_) / "database" / (encoded + ".json")).string();
}

void LocalDatabase::do_set(const std::string& path_text, const std::string& encoded, const std::string& json) {
  const std::string file = file_for(encoded);
  if (file.empty()) return post_completion(queue_, path_text, false, "no data directory");
  std::error_code ec;
  // The error code is not read here: without the directory the stream below fails to open and ok
  // stays false.
  fs::create_directories(fs::path(file).parent_path(), ec);
  const std::string tmp = file + ".tmp";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (out) {
      out << json;
      out.flush();
      ok = static_cast<bool>(out);
    }
  }
  if (ok) {
    // The block above has closed the stream by now, as some platforms refuse to rename an open
    // file.
    fs::rename(tmp, file, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(tmp, ec);
  post_completion(queue_, path_text, ok, ok ? "" : "the file could not be written");
}

// ---- recording ----

void RecordingDatabase::do_set(const std::string& path_text, const std::string&, const std::string&) {
  // Scripted failures are used up one per write, oldest first; with none left, writes succeed.
  if (failures_.empty()) return post_completion(queue_, path_text, true, {});
  std::string detail = std::move(failures_.front());
  failures_.pop_front();
  post_completion(queue_, path_text, false, std::move(detail));
}

}  // namespace eng
