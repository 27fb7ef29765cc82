/*
 * Reads a harness script into checked lines and plays them back as pointer, key and text events
 * queued on Input. parse checks each verb's arguments against the verb table, and the run
 * functions rely on that check when they convert arguments. apply, called per frame, releases due
 * taps, drops what began before the latest scene load, advances the gesture, runs the due lines in
 * order, then the repeats and echoes. Verbs that last longer than a frame leave their state in
 * gesture_, deferred_, repeats_ and echoes_ for later apply calls. Scene loads must be reported
 * through on_scene_loaded, or "scene" lines keep waiting.
 */
#include "engine/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/app/app.h"
#include "engine/app/cli.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"

namespace eng {

// A finite number, or nothing (NaN and infinities are refused: they are never due and hit nothing).
static std::optional<float> finite(const std::string& s) {
  auto v = parse_float(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Splits on runs of whitespace, so no token is empty and the exact spacing is lost; that is why
// parse cuts the argument of "text" from the line itself.
static std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// ---- patterns ----

namespace {

// One "|" branch of a pattern. "Board/Tile*@gems/red" gives the names "Board" and "Tile*" and the
// sprite pattern "gems/red".
struct Alternative {
  std::vector<std::string> names;  // trailing names of the path, outermost first
  std::string sprite;
  // Keeps "Tile@", which asks for an empty sprite path, apart from "Tile", which does not ask
  // about sprites.
  bool has_sprite = false;
};

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty string gives one empty piece, so
// the result has at least one element.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Cuts at "|" first, then at the first "@", and splits only the part before it at "/", so the
// slashes of a sprite path stay in the sprite pattern.
std::vector<Alternative> parse_pattern(const std::string& pattern) {
  std::vector<Alternative> out;
  for (const std::string& part : split(pattern, '|')) {
    Alternative a;
    const size_t at = part.find('@');
    a.names = split(part.substr(0, at), '/');
    if (at != std::string::npos) {
      a.has_sprite = true;
      a.sprite = part.substr(at + 1);
    }
    out.push_back(std::move(a));
  }
  return out;
}

// "*" matches any run of characters; everything else matches itself.
bool glob(const std::string& p, const std::string& s) {
  // Matches greedily and backs up to the latest "*" only: `star` is its index and `mark` the end
  // of the text it has swallowed. For "a*bc" on "abbc" the first "b" matches, "c" then fails on
  // the second "b", so the star takes one character more and "bc" matches the rest.
  size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
  while (si < s.size()) {
    // Tested before the literal comparison, so that a "*" in the text itself does not use up the
    // pattern's star as an ordinary character.
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < p.size() && p[pi] == s[si]) {
      ++pi;
      ++si;
    } else if (star != std::string::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // True only when the pattern is used up as well; stars left at its end have matched nothing,
  // which is allowed.
  return pi == p.size();
}

// Compares from the last name upward through the parents. "A/B" matches an object at Root/A/B,
// since ancestors above the first name are not looked at, and fails on an object with fewer levels
// than the pattern has names.
bool names_match(const Alternative& a, const Object& o) {
  const Object* cur = &o;
  for (size_t i = a.names.size(); i-- > 0;) {
    if (!cur || !glob(a.names[i], cur->name())) return false;
    cur = cur->parent_object();
  }
  return true;
}

bool shows_sprite(const Object& o, const std::string& pattern) {
  for (SpriteRenderer* r : o.get_components_in_children<SpriteRenderer>()) {
    if (!r->is_active_and_enabled() || !r->sprite) continue;
    // Both factors count: a colour alpha of 0.8 under a tint alpha of 0.6 gives 0.48, which is
    // below the 0.5 limit.
    const float alpha = r->color.a * r->effective_material().tint().a;
    // A sprite without a resource path is matched by its name instead.
    const std::string& path = r->sprite->path().empty() ? r->sprite->name : r->sprite->path();
    if (alpha >= 0.5f && glob(pattern, path)) return true;
  }
  return false;
}

// Active, and when it or its children hold any tap target, with one of them enabled.
bool eligible(const Object& o) {
  if (!o.active_in_hierarchy()) return false;
  // Remembers a tap target that exists but is switched off. Such an object is refused in the end,
  // while one that holds no target at all stays eligible.
  bool any = false;
  for (Collider* c : o.get_components_in_children<Collider>(true)) {
    if (c->is_active_and_enabled()) return true;
    any = true;
  }
  for (Graphic* g : o.get_components_in_children<Graphic>(true)) {
    // A graphic that takes no raycasts is no tap target, so it neither makes the object eligible
    // nor rules it out.
    if (!g->raycast_target) continue;
    if (g->is_active_and_enabled()) return true;
    any = true;
  }
  return !any;
}

// "/" is not among these characters: "Menu/Play" is a plain path and goes to find_by_path, not
// through the pattern matcher and its eligibility test.
bool plain_path(const std::string& pattern) { return pattern.find_first_of("*@|") == std::string::npos; }

// Asks Input first and falls back to projecting the object's position through the main camera. The
// result is empty when neither can give a point, so callers have to test it.
std::optional<Vec2> object_point(Object& o) {
  if (auto p = Input::get().screen_point_of(o)) return p;
  if (Camera* cam = Camera::main()) {
    const Vec3 s = cam->world_to_screen(o.transform().position());
    return Vec2{s.x, s.y};
  }
  return std::nullopt;
}

float pixels_between(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Tries the alternatives in order and stops at the first with a match, so "A|B" never mixes
// matches of A and B. `alternative` is set to -1 up front and changes only on success.
std::vector<Object*> match_objects(const World& world, const std::string& pattern, int* alternative) {
  if (alternative) *alternative = -1;
  const auto alts = parse_pattern(pattern);
  for (size_t i = 0; i < alts.size(); ++i) {
    std::vector<Object*> out;
    world.visit_all(false, [&](const Object& o) {
      // The name test comes first, so the component searches run only for objects whose names fit.
      if (names_match(alts[i], o) && (!alts[i].has_sprite || shows_sprite(o, alts[i].sprite)) && eligible(o))
        out.push_back(const_cast<Object*>(&o));
      return true;
    });
    if (!out.empty()) {
      if (alternative) *alternative = static_cast<int>(i);
      return out;
    }
  }
  return {};
}

// Objects without a screen point are passed over. The strict comparison keeps the earlier object
// on a tie, which gives hierarchy order for lists from match_objects. An empty list gives null.
static Object* nearest_of(const std::vector<Object*>& objs, Vec2 to) {
  Object* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (Object* o : objs) {
    auto p = object_point(*o);
    if (!p) continue;
    const float d = pixels_between(*p, to);
    if (d < best_d) {
      best = o;
      best_d = d;
    }
  }
  return best;
}

// In view on a screen of that size: a finger goes for what has come into view, not for what only
// peeks in at an edge (its point within a twentieth of the screen's height of it).
static bool in_reach(Vec2 p, Vec2 screen) {
  // The same margin serves both axes: on a 1920 by 1080 screen it is 54 pixels, so x must lie in
  // 54 to 1866 and y in 54 to 1026.
  const float m = 0.05f * screen.y;
  return p.x >= m && p.x <= screen.x - m && p.y >= m && p.y <= screen.y - m;
}

// With a screen given, each alternative is matched on its own. Passing the whole pattern to
// match_objects would stop at A whenever A exists, even with all its matches out of view, and B
// would not get its turn.
Object* nearest_match(const World& world, const std::string& pattern, Vec2 to, std::optional<Vec2> screen) {
  if (!screen) return nearest_of(match_objects(world, pattern), to);
  for (const std::string& alternative : split(pattern, '|')) {
    std::vector<Object*> seen;
    for (Object* o : match_objects(world, alternative))
      if (auto p = object_point(*o); p && in_reach(*p, *screen)) seen.push_back(o);
    if (!seen.empty()) return nearest_of(seen, to);
  }
  return nullptr;
}

static Vec2 screen_of(const App& app) {
  return {static_cast<float>(app.config().screen_w), static_cast<float>(app.config().screen_h)};
}

// Does nothing while tracing is off. Without a hit object the "object" field is written as JSON
// null, so each event has the same fields.
static void trace_input(const char* ev, Vec2 p, Object* hit) {
  if (!trace().enabled()) return;
  nlohmann::ordered_json j;
  j["event"] = ev;
  j["x"] = p.x;
  j["y"] = p.y;
  j["object"] = hit ? nlohmann::ordered_json(hit->path()) : nlohmann::ordered_json();
  trace().emit("input", j);
}

// The hit tester may be unset; that reads as hitting nothing, and clear_matches then finds no
// match.
static Object* hit_at(Vec2 p) {
  auto& ht = Input::get().hit_tester;
  return ht ? ht(p) : nullptr;
}

// The matches a tap at their own screen point reaches: the point in view and nothing over it (what
// the hit test finds there is the match or lies inside it).
static std::vector<Object*> clear_matches(const World& world, const std::string& pattern, Vec2 screen) {
  std::vector<Object*> out;
  std::vector<Object*> all;
  // A plain path yields one candidate at most, and it still has to pass the view and hit tests
  // below.
  if (plain_path(pattern)) {
    if (Object* o = world.find_by_path(pattern)) all.push_back(o);
  } else {
    all = match_objects(world, pattern);
  }
  for (Object* o : all) {
    const auto p = object_point(*o);
    if (!p || !in_reach(*p, screen)) continue;
    const Object* hit = hit_at(*p);
    if (hit && hit->transform().is_child_of(&o->transform())) out.push_back(o);
  }
  return out;
}

// ---- parsing ----

// One script line being run: its verb's arguments, the frame and time it runs at, and the run's
// index inside a repeat (-1 outside one).
struct InputScript::Call {
  // Holds references only and lives for the one run of the verb, so gestures, repeats and echoes
  // copy what they need from it.
  InputScript& script;
  App& app;
  const Line& l;
  int64_t frame;
  double time;
  int in_repeat;

  // Dereferences without a test: the verb's check has already accepted argument i as a number.
  float f(size_t i) const { return *parse_float(l.args[i]); }
  // The match of a pattern argument, or null after reporting it (silently inside a repeat).
  // A plain path keeps the exact lookup of any active object; a pattern picks among the eligible
  // matches on the screen.
  Object* find(const std::string& pattern, Vec2 near) const {
    // An object without a screen point counts as not found here, so the verbs may dereference
    // object_point of the result straight away.
    Object* o = plain_path(pattern) ? app.world().find_by_path(pattern) : nearest_match(app.world(), pattern, near, screen_of(app));
    if ((!o || !object_point(*o)) && in_repeat < 0) missed(pattern);
    return o && object_point(*o) ? o : nullptr;
  }
  void missed(const std::string& pattern) const {
    log_error("Input script " + script.where_ + ":" + std::to_string(l.number) + ": no active object " +
              short_piece(pattern));
  }
  // A straight move from `from` to `to` over `seconds`, pressed on `o`.
  void path(Vec2 from, Vec2 to, double seconds, Object* o) const {
    // Only presses now; the moves and the release come from later apply calls.
    Gesture g;
    g.kind = Gesture::Path;
    g.start_frame = frame;
    g.start_time = time;
    g.seconds = seconds;
    g.from = from;
    g.to = to;
    script.start_gesture(std::move(g), from, o);
  }
  void tap_at(Vec2 p, Object* o) const {
    // Run at frame 100, this presses at once and leaves the release for the first apply at frame
    // 102 or later, at the same point.
    script.press(p, o);
    script.deferred_.push_back({frame + 2, Deferred::Up, p});
  }
};

// A verb's arguments, for its check.
struct InputScript::Args {
  const std::string& verb;
  const std::vector<std::string>& a;
  // Exactly from + count arguments, those from `from` on finite numbers.
  bool nums(size_t from, size_t count) const {
    // nums(1, 3) accepts "Door 10 20 0.5": four arguments in all, the first of them free text.
    if (a.size() != from + count) return false;
    for (size_t i = from; i < from + count; ++i)
      if (!finite(a[i])) return false;
    return true;
  }
  bool seconds(size_t i) const {
    // A missing argument yields false instead of a read past the end.
    const auto v = i < a.size() ? finite(a[i]) : std::nullopt;
    return v && *v >= 0 && *v <= kMaxScriptSeconds;
  }
};

// The verbs: each checks its arguments when the script is read (empty when fine, else the reason)
// and runs when its line is due.
struct InputScript::Verb {
  const char* name;
  std::string (*check)(const Args&);
  void (*run)(const Call&);
};

// The table is built on the first call and shared by check, when a script is read, and run_line,
// when a line is due. A new verb needs an entry here with a check strict enough for what its run
// function dereferences.
const std::vector<InputScript::Verb>& InputScript::verbs() {
  using C = const Call&;
  static constexpr auto point = [](const Args& a) {
    return a.nums(0, 2) ? std::string() : a.verb + " needs X Y (finite numbers)";
  };
  static constexpr auto nothing = [](const Args& a) {
    return a.a.empty() ? std::string() : a.verb + " takes no arguments";
  };
  static constexpr auto repeat_check = [](const Args& a) {
    auto n = a.a.empty() ? std::nullopt : parse_int64(a.a[0]);
    if (a.a.size() < 3 || !n || *n < 0 || *n > std::numeric_limits<int>::max() || !a.seconds(1))
      return std::string("repeat needs N SECONDS VERB ... (N 0 to 2147483647, seconds 0 to 9e11)");
    const std::string& inner = a.a[2];
    // "scene" is not in the table and would only be reported as an unknown verb; the other three
    // are, so without this test they could be repeated.
    if (inner == "repeat" || inner == "text" || inner == "quit" || inner == "scene")
      return "repeat cannot repeat " + inner;
    // The repeated verb passes its own check with what follows it: "repeat 3 0.5 tap 10 20" checks
    // "tap" with "10" and "20". The size test above makes begin() + 3 valid.
    const std::string why = check({inner, {a.a.begin() + 3, a.a.end()}});
    return why.empty() ? why : "repeat: " + why;
  };
  static const std::vector<Verb> v = {
      {"down", point,
       [](C c) {
         const Vec2 p{c.f(0), c.f(1)};
         Input::get().queue_down(p);
         trace_input("down", p, hit_at(p));
       }},
      {"move", point,
       [](C c) {
         const Vec2 p{c.f(0), c.f(1)};
         Input::get().queue_move(p);
         trace_input("move", p, nullptr);
       }},
      {"up", nothing,
       [](C) {
         Input::get().queue_up();
         trace_input("up", Input::get().position(), nullptr);
       }},
      {"tap", point, [](C c) { c.tap_at({c.f(0), c.f(1)}, nullptr); }},
      {"tap-object",
       [](const Args& a) { return a.a.size() == 1 ? std::string() : "tap-object needs one object pattern"; },
       [](C c) {
         if (Object* o = c.find(c.l.args[0], Input::get().position())) c.tap_at(*object_point(*o), o);
       }},
      {"tap-clear",
       [](const Args& a) { return a.a.size() == 1 ? std::string() : "tap-clear needs one object pattern"; },
       [](C c) {
         // clear_matches keeps only objects with a screen point, so the dereference in the tap
         // below holds.
         if (Object* o = nearest_of(clear_matches(c.app.world(), c.l.args[0], screen_of(c.app)), Input::get().position()))
           c.tap_at(*object_point(*o), o);
         else if (c.in_repeat < 0)
           c.missed(c.l.args[0]);
       }},
      {"echo",
       [](const Args& a) {
         return a.a.size() == 4 && a.seconds(1) && a.seconds(2) && a.seconds(3)
                    ? std::string()
                    : "echo needs PATTERN QUIET EVERY SECONDS (seconds 0 to 9e11)";
       },
       [](C c) { c.script.start_echo(c); }},
      {"drag-object",
       [](const Args& a) {
         return a.a.size() == 4 && a.nums(1, 3) && a.seconds(3)
                    ? std::string()
                    : "drag-object needs PATH X Y SECONDS (finite numbers, seconds 0 to 9e11)";
       },
       [](C c) {
         if (Object* o = c.find(c.l.args[0], Input::get().position())) c.path(*object_point(*o), {c.f(1), c.f(2)}, c.f(3), o);
       }},
      {"hold",
       [](const Args& a) {
         return a.nums(0, 3) && a.seconds(2) ? std::string() : "hold needs X Y SECONDS (finite numbers, seconds 0 to 9e11)";
       },
       [](C c) { c.script.hold(c, {c.f(0), c.f(1)}, c.f(2), nullptr); }},
      {"hold-object",
       [](const Args& a) {
         return a.a.size() == 2 && a.seconds(1) ? std::string() : "hold-object needs PATTERN SECONDS (seconds 0 to 9e11)";
       },
       [](C c) {
         if (Object* o = c.find(c.l.args[0], Input::get().position())) c.script.hold(c, *object_point(*o), c.f(1), o);
       }},
      {"swipe",
       [](const Args& a) {
         return a.nums(0, 5) && a.seconds(4) ? std::string()
                                             : "swipe needs X Y DX DY SECONDS (finite numbers, seconds 0 to 9e11)";
       },
       [](C c) {
         const Vec2 p{c.f(0), c.f(1)};
         // DX and DY are offsets: "swipe 100 200 0 300 0.5" ends at 100, 500.
         c.path(p, {p.x + c.f(2), p.y + c.f(3)}, c.f(4), nullptr);
       }},
      {"swipe-toward",
       [](const Args& a) {
         return a.nums(1, 4) && a.seconds(4) ? std::string()
                                             : "swipe-toward needs PATTERN X Y PIXELS SECONDS (finite numbers)";
       },
       [](C c) {
         const Vec2 p{c.f(1), c.f(2)};
         // Picks the match nearest the swipe's own start, not the pointer's last position.
         Object* o = c.find(c.l.args[0], p);
         if (!o) return;
         const Vec2 m = *object_point(*o);
         const float len = pixels_between(m, p);
         if (len <= 0) return;  // aimed at its own start: no direction
         const float px = c.f(3);
         // Scales the direction to PIXELS whatever the distance: from 100, 100 toward a match at
         // 400, 500 the length is 500, so a swipe of 100 pixels ends at 160, 180.
         c.path(p, {p.x + (m.x - p.x) / len * px, p.y + (m.y - p.y) / len * px}, c.f(4), o);
       }},
      {"swipe-side",
       [](const Args& a) {
         return a.nums(2, 2) && a.seconds(3) ? std::string()
                                             : "swipe-side needs PATTERN REF PIXELS SECONDS (finite numbers)";
       },
       [](C c) {
         Object* ref = c.find(c.l.args[1], Input::get().position());
         if (!ref) return;
         const Vec2 r = *object_point(*ref);
         // Searched from REF's point, so the match nearest to REF decides the side.
         Object* o = c.find(c.l.args[0], r);
         if (!o) return;
         const Vec2 m = *object_point(*o);
         const float px = c.f(2);
         // With REF at x 300 and PIXELS 200, a match at 330 swipes up, one at 400 swipes to x 500
         // and one at 200 to x 100. A gap of exactly 40 still goes up.
         const Vec2 to = std::abs(m.x - r.x) <= 40.0f ? Vec2{r.x, r.y + px} : Vec2{r.x + (m.x > r.x ? px : -px), r.y};
         c.path(r, to, c.f(3), ref);
       }},
      {"drag-to",
       [](const Args& a) {
         return a.a.size() == 3 && a.seconds(2) ? std::string()
                                                : "drag-to needs PATTERN TARGET SECONDS (seconds 0 to 9e11)";
       },
       [](C c) { c.script.drag_to(c); }},
      {"follow-object",
       [](const Args& a) {
         return (a.a.size() == 2 || a.a.size() == 3) && a.seconds(1)
                    ? std::string()
                    : "follow-object needs PATTERN SECONDS [FROM] (seconds 0 to 9e11)";
       },
       [](C c) { c.script.follow(c); }},
      {"tap-if",
       [](const Args& a) {
         // The count is tested first, so the later indexes exist. Only the "near" form takes a
         // fourth argument.
         const bool near = a.a.size() == 4 && a.a[1] == "near" && finite(a.a[3]) && *finite(a.a[3]) >= 0;
         return near || (a.a.size() == 3 && (a.a[1] == "above" || a.a[1] == "below"))
                    ? std::string()
                    : "tap-if needs REF above|below PATTERN or REF near PATTERN PIXELS";
       },
       [](C c) {
         Object* ref = c.find(c.l.args[0], Input::get().position());
         if (!ref) return;
         const Vec2 rp = *object_point(*ref);
         // "near": the match nearest to REF, within PIXELS of it across the screen.
         const bool near = c.l.args[1] == "near";
         Object* o = c.find(c.l.args[2], near ? rp : Input::get().position());
         if (!o) return;
         const Vec2 mp = *object_point(*o);
         // "near" measures x alone: REF at x 100 and a match at x 160 are 60 apart, within a limit
         // of 80 whatever their heights. y grows upward, so a larger y is "above"; equal heights
         // are neither.
         const bool hit = near ? std::abs(mp.x - rp.x) <= c.f(3) : c.l.args[1] == "above" ? rp.y > mp.y : rp.y < mp.y;
         if (hit) c.tap_at({c.app.config().screen_w * 0.5f, c.app.config().screen_h * 0.5f}, nullptr);
       }},
      {"key",
       [](const Args& a) {
         return a.a.size() == 2 && (a.a[1] == "down" || a.a[1] == "up") ? std::string() : "key needs NAME down|up";
       },
       [](C c) { Input::get().queue_key(c.l.args[0], c.l.args[1] == "down"); }},
      {"text", [](const Args&) { return std::string(); },
       [](C c) { Input::get().queue_text(c.l.args.empty() ? std::string() : c.l.args[0]); }},
      {"repeat", repeat_check, [](C c) { c.script.start_repeat(c); }},
      {"quit", nothing, [](C c) { c.script.quit_ = true; }},
  };
  return v;
}

// Null for an unknown name: check turns that into an error message, and run_line does nothing.
const InputScript::Verb* InputScript::verb(const std::string& name) {
  for (const Verb& v : verbs())
    if (name == v.name) return &v;
  return nullptr;
}

std::string InputScript::check(const Args& a) {
  const Verb* v = verb(a.verb);
  return v ? v->check(a) : "unknown verb " + short_piece(a.verb);
}

// Stops at the first bad line with its reason in `error`; lines_ then still holds the lines read
// before it.
bool InputScript::parse(const std::string& text, const std::string& where, std::string& error) {
  lines_.clear();
  where_ = where;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, so the number in a message is the line's place in the
    // text.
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
    // A scene line is stored with its own When and no verb to look up; apply only waits on it.
    if (t[0] == "scene") {
      if (t.size() != 2) return bad("\"scene\" needs one scene name");
      l.when = When::Scene;
      l.verb = "scene";
      l.args = {t[1]};
      lines_.push_back(l);
      continue;
    }
    const std::string& w = t[0];
    // tokens gives no empty strings, so the first character exists.
    if (w[0] == '@' || w[0] == '+') {
      auto v = finite(w.substr(1));
      if (!v || *v < 0 || *v > kMaxScriptSeconds)
        return bad("bad time " + short_piece(w) + " (a finite number of seconds, 0 to 9e11)");
      l.when = w[0] == '@' ? When::At : When::After;
      l.value = *v;
    } else {
      auto v = parse_int64(w);
      if (!v || *v < 0 || *v > kMaxScriptFrame)
        return bad("bad frame number " + short_piece(w) + " (0 to 9007199254740992)");
      l.when = When::Frame;
      // A double holds whole numbers up to 2^53 exactly, and the limit above is that number, so
      // apply gets the same frame back from its cast.
      l.value = static_cast<double>(*v);
    }
    if (t.size() < 2) return bad("missing verb");
    l.verb = t[1];
    // Caught here to explain the form; the table would only call "scene" an unknown verb.
    if (l.verb == "scene") return bad("\"scene NAME\" is a line of its own, without a time before it");
    if (l.verb == "text") {
      // Skips the verb and the one character after it and keeps the rest as written: "10 text  hi"
      // with two spaces gives " hi". With nothing after the verb, p + 5 lies past the end and the
      // argument is empty.
      const size_t p = line.find("text");
      l.args = {p + 5 <= line.size() ? line.substr(p + 5) : std::string()};
    } else {
      l.args.assign(t.begin() + 2, t.end());
    }
    if (const std::string why = check({l.verb, l.args}); !why.empty()) return bad(why);
    lines_.push_back(l);
  }
  return true;
}

// Numbers start at 1 while moment_seq_ starts at 0, so a load reported before the first apply can
// still satisfy an opening "scene" line. The raised load_seq_ also ends older repeats, echoes and
// gestures at the next apply.
void InputScript::on_scene_loaded(const std::string& name, int64_t frame, double time) {
  loads_.push_back({name, frame, time, ++load_seq_});
}

// ---- running ----

// Seconds are read as single-precision numbers: a microsecond of slack keeps "0.2" due on the
// twelfth frame at 60 fps.
constexpr double kSlack = 1e-6;

void InputScript::press(Vec2 p, Object* o) {
  Input& in = Input::get();
  // The old gesture's release is queued before the new press; the other way round it would release
  // the new one.
  if (gesture_.active) end_gesture(in.position());
  in.queue_down(p);
  Object* hit = hit_at(p);
  // Traces what the hit test finds at the point, and the object aimed at only when it finds
  // nothing.
  trace_input("down", p, hit ? hit : o);
}

void InputScript::start_gesture(Gesture g, Vec2 press_at, Object* o) {
  // Has to come before gesture_ is assigned: press ends whatever gesture is active, and would end
  // this one at once.
  press(press_at, o);
  g.load_seq = load_seq_;
  g.active = true;
  gesture_ = std::move(g);
}

void InputScript::end_gesture(Vec2 at) {
  Input::get().queue_up_at(at);
  trace_input("up", at, nullptr);
  gesture_.active = false;
}

void InputScript::run_line(App& app, const Line& l, int64_t frame, double time, int in_repeat) {
  if (const Verb* v = verb(l.verb)) v->run(Call{*this, app, l, frame, time, in_repeat});
}

void InputScript::hold(const Call& c, Vec2 p, double seconds, Object* o) {
  Gesture g;
  g.kind = Gesture::Hold;
  g.start_frame = c.frame;
  g.start_time = c.time;
  g.seconds = seconds;
  // Both ends are the same point, and apply sends no moves for a Hold, only the release once the
  // time is up.
  g.from = g.to = p;
  start_gesture(std::move(g), p, o);
}

// Filters both match lists to what is in view, then chooses a pair in one of two ways: by distance
// outside a repeat, by run number inside one.
void InputScript::drag_to(const Call& c) {
  const Input& in = Input::get();
  std::vector<Object*> src, dst;
  const Vec2 screen = screen_of(c.app);
  auto on_screen = [&](Object& o) {
    auto p = object_point(o);
    return p && in_reach(*p, screen);
  };
  for (Object* o : match_objects(c.app.world(), c.l.args[0]))
    if (on_screen(*o)) src.push_back(o);
  for (Object* o : match_objects(c.app.world(), c.l.args[1]))
    if (on_screen(*o)) dst.push_back(o);
  Object *s = nullptr, *d = nullptr;
  if (c.in_repeat < 0) {
    s = nearest_of(src, in.position());
    if (s) {
      // An object that matches both patterns must not become its own target.
      std::erase(dst, s);
      d = nearest_of(dst, *object_point(*s));
    }
  } else {
    // Sources A, B and targets X, Y give AX, AY, BX, BY; run 4 wraps back to AX. The list is
    // rebuilt for each run, so the run number indexes the objects in view at that time.
    std::vector<std::pair<Object*, Object*>> pairs;
    for (Object* a : src)
      for (Object* b : dst)
        if (a != b) pairs.push_back({a, b});
    if (!pairs.empty()) std::tie(s, d) = pairs[static_cast<size_t>(c.in_repeat) % pairs.size()];
  }
  if (!s || !d) {
    if (c.in_repeat < 0)
      log_error("Input script " + where_ + ":" + std::to_string(c.l.number) + ": no active object " +
                short_piece(s ? c.l.args[1] : c.l.args[0]));
    return;
  }
  c.path(*object_point(*s), *object_point(*d), c.f(2), s);
}

void InputScript::follow(const Call& c) {
  Gesture g;
  g.kind = Gesture::Follow;
  g.start_frame = c.frame;
  g.start_time = c.time;
  g.seconds = c.f(1);
  g.pattern = c.l.args[0];
  Object* o = nullptr;
  // Stays the press point when there is no FROM and no match in view: the pointer presses where it
  // is, and later frames follow a match once one appears.
  Vec2 p = Input::get().position();
  if (c.l.args.size() == 3) {
    if (!(o = c.find(c.l.args[2], Input::get().position()))) return;
    p = *object_point(*o);
    g.horizontal = true;
  } else if ((o = nearest_match(c.app.world(), g.pattern, p, screen_of(c.app))) != nullptr && object_point(*o)) {
    p = *object_point(*o);
  }
  g.from = g.to = p;
  start_gesture(std::move(g), p, o);
}

void InputScript::start_repeat(const Call& c) {
  Repeat r;
  // Carries the repeat line's number, so messages point at the script line. "repeat 3 0.5 tap 10
  // 20" stores the verb "tap" with "10" and "20".
  r.line = Line{c.l.number, When::Frame, 0, c.l.args[2], {c.l.args.begin() + 3, c.l.args.end()}};
  r.remaining = static_cast<int>(*parse_int64(c.l.args[0]));
  r.every = c.f(1);
  // Due at once: apply handles repeats after the lines, so the first run falls in the same call.
  r.next_time = c.time;
  r.load_seq = load_seq_;
  repeats_.push_back(std::move(r));
}

// The matches of an echo's pattern in view: what a child sees shown.
static std::vector<Handle<Object>> shown_on_screen(App& app, const std::string& pattern) {
  // Handles are kept across frames instead of pointers, and run_echo tests each one before
  // tapping.
  std::vector<Handle<Object>> out;
  for (Object* o : match_objects(app.world(), pattern))
    if (const auto p = object_point(*o); p && in_reach(*p, screen_of(app))) out.push_back(handle_of(o));
  return out;
}

void InputScript::start_echo(const Call& c) {
  Echo e;
  e.pattern = c.l.args[0];
  e.quiet = c.f(1);
  e.every = c.f(2);
  e.until = c.time + c.f(3);
  e.load_seq = load_seq_;
  // What is in view at the start counts as already showing, so only later arrivals are noted.
  e.showing = shown_on_screen(c.app, e.pattern);
  echoes_.push_back(std::move(e));
}

// Alternates between watching (tapping below 0) and tapping. With QUIET 1 and EVERY 0.5, objects
// that appear at 2.0 and 2.4 are tapped at 3.4 and 3.9, and watching resumes at 4.4.
void InputScript::run_echo(App& app, Echo& e, int64_t frame, double time) {
  std::vector<Handle<Object>> now = shown_on_screen(app, e.pattern);
  if (e.tapping < 0) {
    for (const Handle<Object>& h : now)
      if (std::find(e.showing.begin(), e.showing.end(), h) == e.showing.end()) {
        e.shown.push_back(h);
        e.last_shown = time;
      }
    if (!e.shown.empty() && time - e.last_shown >= e.quiet - kSlack) {
      e.tapping = 0;
      e.next_tap = time;
    }
  }
  // Updated while tapping too, so something that appears then and stays is not taken for new when
  // watching resumes.
  e.showing = std::move(now);
  if (e.tapping < 0 || time < e.next_tap - kSlack) return;
  if (e.tapping == static_cast<int>(e.shown.size())) {  // EVERY after the last tap: watching again
    e.tapping = -1;
    e.shown.clear();
    return;
  }
  // An object that is gone or has no screen point is skipped, but its turn still takes up its
  // EVERY.
  if (Object* o = e.shown[static_cast<size_t>(e.tapping)].get())
    if (auto p = object_point(*o)) {
      press(*p, o);
      deferred_.push_back({frame + 2, Deferred::Up, *p});
    }
  ++e.tapping;
  // Counts from the planned time, not the current one, so frame rounding does not add up over many
  // taps.
  e.next_tap += e.every;
}

// The order of the steps matters: due releases go out before anything new is pressed, and a
// gesture advances before the lines run, so one started in this call first moves in a later frame.
void InputScript::apply(App& app, int64_t frame, double time) {
  Input& in = Input::get();
  // Deferred releases of taps.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    // Not an equality test, so a release is still sent when its exact frame was passed over.
    if (it->frame <= frame) {
      in.queue_up_at(it->p);
      trace_input("up", it->p, nullptr);
      it = deferred_.erase(it);
    } else {
      ++it;
    }
  }
  // What began on an earlier screen ends with it.
  std::erase_if(repeats_, [&](const Repeat& r) { return r.load_seq < load_seq_; });
  std::erase_if(echoes_, [&](const Echo& e) { return e.load_seq < load_seq_ || time > e.until + kSlack; });
  if (gesture_.active && gesture_.load_seq < load_seq_) end_gesture(in.position());
  // The gesture under way.
  if (gesture_.active && frame > gesture_.start_frame) {
    const Gesture& g = gesture_;
    // A duration of 0 must not be divided by; such a gesture is released on the first frame after
    // its press.
    const double u = g.seconds > 0 ? (time - g.start_time) / g.seconds : 1.0;
    if (time - g.start_time >= g.seconds - kSlack) {
      // A path is released at its exact end, even when the last frame oversteps the time; a hold
      // or follow is released where the pointer is.
      end_gesture(g.kind == Gesture::Path ? g.to : in.position());
    } else if (g.kind == Gesture::Path) {
      // Moving from x 100 to 300 over 2 s, u is 0.25 after half a second and the pointer is at
      // 150.
      in.queue_move(lerp(g.from, g.to, static_cast<float>(u)));
    } else if (g.kind == Gesture::Follow) {
      // The match is looked up afresh each frame, nearest to the pointer; with none in view the
      // pointer stays where it is.
      if (Object* o = nearest_match(app.world(), g.pattern, in.position(), screen_of(app)))
        if (auto p = object_point(*o)) in.queue_move(g.horizontal ? Vec2{p->x, g.from.y} : *p);
    }
  }
  // Runs as many lines as are due and stops at the first that is not, so a later line never
  // overtakes an earlier one.
  while (next_ < lines_.size()) {
    const Line& l = lines_[next_];
    bool due = false;
    switch (l.when) {
      case When::Frame: due = frame >= static_cast<int64_t>(l.value); break;
      case When::At: due = time >= l.value - 1e-9; break;
      // "+0" may run in the same frame as the line before it, while a longer wait needs a later
      // frame: after a line at frame 10, "+0" is due at 10 and "+0.5" not before 11.
      case When::After: due = time - moment_time_ >= l.value - 1e-9 && frame > moment_frame_ - (l.value == 0 ? 1 : 0); break;
      case When::Scene: {
        // Takes the oldest load after the moment, so two loads of the same scene satisfy two
        // "scene" lines one after the other.
        for (const auto& ld : loads_)
          if (ld.seq > moment_seq_ && ld.name == l.args[0]) {
            moment_frame_ = ld.frame;
            moment_time_ = ld.time;
            moment_seq_ = ld.seq;
            due = true;
            break;
          }
        if (due) {
          // Skips the moment update below, which would replace the load's time with the current
          // one: after a load at 3.0, "+1" is due at 4.0 even if this line is reached later.
          ++next_;
          continue;
        }
        break;
      }
    }
    if (!due) break;
    // The moment is when the line really runs: if "@1" runs at 1.01, a following "+0.5" is due at
    // 1.51.
    moment_frame_ = frame;
    moment_time_ = time;
    // Loads reported up to now no longer count for a later "scene" line.
    moment_seq_ = load_seq_;
    run_line(app, l, frame, time);
    ++next_;
  }
  // Repeats: at most one run of each per frame.
  for (size_t i = 0; i < repeats_.size(); ++i) {
    Repeat& r = repeats_[i];
    // Also passes over a repeat with N 0, which is erased below without a run.
    if (r.remaining <= 0 || time < r.next_time - kSlack) continue;
    --r.remaining;
    // Keeps to the planned times, so a repeat that has fallen behind catches up by one run per
    // frame; with S 0 it runs once each frame.
    r.next_time += r.every;
    const Line line = r.line;
    // Passed on as in_repeat: being 0 or more it silences the "no active object" errors, and
    // drag_to uses it to pick its pair.
    const int run = r.runs++;
    run_line(app, line, frame, time, run);
  }
  std::erase_if(repeats_, [](const Repeat& r) { return r.remaining <= 0; });
  for (Echo& e : echoes_) run_echo(app, e, frame, time);
}

}  // namespace eng
