#include "engine/app/input_script.h"

#include <cmath>
#include <sstream>

#include "engine/app/app.h"
#include "engine/app/cli.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace eng {

// A finite number, or nothing (NaN and infinities are refused: they are never due and hit nothing).
static std::optional<float> finite(const std::string& s) {
  auto v = parse_float(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

static std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

bool InputScript::parse(const std::string& text, const std::string& where, std::string& error) {
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    // "text" keeps everything after the verb, so only strip comments that start a line or follow a space.
    std::string line = raw;
    const size_t hash = line.find('#');
    if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
      line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    auto t = tokens(line);
    Line l;
    l.number = n;
    auto bad = [&](const std::string& why) {
      error = where + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    if (t[0] == "scene") {
      if (t.size() != 2) return bad("\"scene\" needs one scene name");
      l.when = When::Scene;
      l.verb = "scene";
      l.args = {t[1]};
      lines_.push_back(l);
      continue;
    }
    const std::string& w = t[0];
    if (w[0] == '@' || w[0] == '+') {
      auto v = finite(w.substr(1));
      if (!v || *v < 0) return bad("bad time " + short_piece(w) + " (a finite number of seconds >= 0)");
      l.when = w[0] == '@' ? When::At : When::After;
      l.value = *v;
    } else {
      auto v = parse_int64(w);
      if (!v || *v < 0) return bad("bad frame number " + short_piece(w));
      l.when = When::Frame;
      l.value = static_cast<double>(*v);
    }
    if (t.size() < 2) return bad("missing verb");
    l.verb = t[1];
    if (l.verb == "scene") return bad("\"scene NAME\" is a line of its own, without a time before it");
    if (l.verb == "text") {
      const size_t p = line.find("text");
      l.args = {p + 5 <= line.size() ? line.substr(p + 5) : std::string()};
    } else {
      l.args.assign(t.begin() + 2, t.end());
    }
    auto nums = [&](size_t from, size_t count) {
      if (l.args.size() != from + count) return false;
      for (size_t i = from; i < from + count; ++i)
        if (!finite(l.args[i])) return false;
      return true;
    };
    if (l.verb == "down" || l.verb == "move" || l.verb == "tap") {
      if (!nums(0, 2)) return bad(l.verb + " needs X Y (finite numbers)");
    } else if (l.verb == "up" || l.verb == "quit") {
      if (!l.args.empty()) return bad(l.verb + " takes no arguments");
    } else if (l.verb == "tap-object") {
      if (l.args.size() != 1) return bad("tap-object needs one object path");
    } else if (l.verb == "drag-object") {
      if (l.args.size() != 4 || !nums(1, 3)) return bad("drag-object needs PATH X Y SECONDS (finite numbers)");
    } else if (l.verb == "key") {
      if (l.args.size() != 2 || (l.args[1] != "down" && l.args[1] != "up")) return bad("key needs NAME down|up");
    } else if (l.verb != "text") {
      return bad("unknown verb " + short_piece(l.verb));
    }
    lines_.push_back(l);
  }
  return true;
}

void InputScript::on_scene_loaded(const std::string& name, int64_t frame, double time) {
  loads_.push_back({name, frame, time, ++load_seq_});
}

static void trace_input(const char* ev, Vec2 p, Object* hit) {
  if (!trace().enabled()) return;
  nlohmann::ordered_json j;
  j["event"] = ev;
  j["x"] = p.x;
  j["y"] = p.y;
  j["object"] = hit ? nlohmann::ordered_json(hit->path()) : nlohmann::ordered_json();
  trace().emit("input", j);
}

static Object* hit_at(Vec2 p) {
  auto& ht = Input::get().hit_tester;
  return ht ? ht(p) : nullptr;
}

static std::optional<Vec2> object_point(Object& o) {
  if (auto p = Input::get().screen_point_of(o)) return p;
  if (Camera* cam = Camera::main()) {
    const Vec3 s = cam->world_to_screen(o.transform().position());
    return Vec2{s.x, s.y};
  }
  return std::nullopt;
}

void InputScript::run_line(App& app, const Line& l, int64_t frame, double time) {
  Input& in = Input::get();
  auto f = [&](size_t i) { return *parse_float(l.args[i]); };
  if (l.verb == "down") {
    const Vec2 p{f(0), f(1)};
    in.queue_down(p);
    trace_input("down", p, hit_at(p));
  } else if (l.verb == "move") {
    const Vec2 p{f(0), f(1)};
    in.queue_move(p);
    trace_input("move", p, nullptr);
  } else if (l.verb == "up") {
    in.queue_up();
    trace_input("up", in.position(), nullptr);
  } else if (l.verb == "tap") {
    const Vec2 p{f(0), f(1)};
    in.queue_down(p);
    trace_input("down", p, hit_at(p));
    deferred_.push_back({frame + 2, Deferred::Up, p});
  } else if (l.verb == "tap-object" || l.verb == "drag-object") {
    Object* o = app.world().find_by_path(l.args[0]);
    std::optional<Vec2> p = o ? object_point(*o) : std::nullopt;
    if (!o || !p) {
      log_error("Input script line " + std::to_string(l.number) + ": no active object " + short_piece(l.args[0]));
      return;
    }
    in.queue_down(*p);
    Object* hit = hit_at(*p);
    trace_input("down", *p, hit ? hit : o);
    if (l.verb == "tap-object") {
      deferred_.push_back({frame + 2, Deferred::Up, *p});
    } else {
      drag_ = Drag{frame, time, f(3), *p, Vec2{f(1), f(2)}, true};
    }
  } else if (l.verb == "key") {
    in.queue_key(l.args[0], l.args[1] == "down");
  } else if (l.verb == "text") {
    in.queue_text(l.args.empty() ? std::string() : l.args[0]);
  } else if (l.verb == "quit") {
    quit_ = true;
  }
}

void InputScript::apply(App& app, int64_t frame, double time) {
  Input& in = Input::get();
  // Deferred releases of taps, and drags in progress.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    if (it->frame <= frame) {
      in.queue_up_at(it->p);
      trace_input("up", it->p, nullptr);
      it = deferred_.erase(it);
    } else {
      ++it;
    }
  }
  if (drag_.active && frame > drag_.start_frame) {
    const double u = drag_.seconds > 0 ? (time - drag_.start_time) / drag_.seconds : 1.0;
    const Vec2 p = lerp(drag_.from, drag_.to, static_cast<float>(u));
    if (u >= 1.0 - 1e-9) {
      in.queue_up_at(drag_.to);
      trace_input("up", drag_.to, nullptr);
      drag_.active = false;
    } else {
      in.queue_move(p);
    }
  }
  while (next_ < lines_.size()) {
    const Line& l = lines_[next_];
    bool due = false;
    switch (l.when) {
      case When::Frame: due = frame >= static_cast<int64_t>(l.value); break;
      case When::At: due = time >= l.value - 1e-9; break;
      case When::After: due = time - moment_time_ >= l.value - 1e-9 && frame > moment_frame_ - (l.value == 0 ? 1 : 0); break;
      case When::Scene: {
        for (const auto& ld : loads_)
          if (ld.seq > moment_seq_ && ld.name == l.args[0]) {
            moment_frame_ = ld.frame;
            moment_time_ = ld.time;
            moment_seq_ = ld.seq;
            due = true;
            break;
          }
        if (due) {
          ++next_;
          continue;
        }
        break;
      }
    }
    if (!due) break;
    moment_frame_ = frame;
    moment_time_ = time;
    moment_seq_ = load_seq_;
    run_line(app, l, frame, time);
    ++next_;
  }
}

}  // namespace eng
