#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

namespace {

// ALSA prints every step of a failed device search on standard error: eight lines before our own
// one-line warning when a machine has no sound card, which already says what SDL found ("ALSA:
// Couldn't open audio device: ..."). While the device is opened its messages are dropped. ALSA is
// reached as SDL reaches it, through the loader (the same library SDL opens), so a system without
// it changes nothing; its later messages (a device lost during play) print as ALSA prints them.
class QuietAlsa {
 public:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  QuietAlsa() {
    lib_ = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib_) set_ = reinterpret_cast<int (*)(Handler)>(::dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&QuietAlsa::drop);
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);  // ALSA's own printing again
    if (lib_) ::dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  static void drop(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  int (*set_)(Handler) = nullptr;
};

class SdlAudioOutput : public AudioOutput {
 public:
  bool open(std::string& error) override {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    int ch = 2;
    Mix_QuerySpec(&rate_, &format_, &ch);
    channels_ = ch;
    Mix_SetPostMix(&SdlAudioOutput::post_mix, this);
    open_ = true;
    return true;
  }

  void close() override {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  ~SdlAudioOutput() override { close(); }

  std::shared_ptr<const SampleBuffer> decode(const AudioClip& clip) override {
    const std::string file = clip.dir() + "/" + clip.file();
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) return nullptr;
    auto buf = std::make_shared<SampleBuffer>();
    buf->rate = rate_;
    buf->channels = channels_;
    to_float(chunk->abuf, static_cast<int>(chunk->alen), buf->data);
    Mix_FreeChunk(chunk);
    return buf;
  }

 private:
  int bytes_per_sample() const { return SDL_AUDIO_BITSIZE(format_) / 8; }

  // Device-format bytes (what SDL_mixer decodes to) to floats.
  void to_float(const Uint8* bytes, int len, std::vector<float>& out) const {
    const int n = len / std::max(1, bytes_per_sample());
    out.resize(static_cast<size_t>(n));
    if (SDL_AUDIO_ISFLOAT(format_)) {
      std::memcpy(out.data(), bytes, static_cast<size_t>(n) * sizeof(float));
    } else if (SDL_AUDIO_BITSIZE(format_) == 16) {
      for (int i = 0; i < n; ++i) {
        Sint16 s;
        std::memcpy(&s, bytes + 2 * i, 2);
        out[static_cast<size_t>(i)] = static_cast<float>(s) / 32768.0f;
      }
    } else {
      std::fill(out.begin(), out.end(), 0.0f);
    }
  }

  static void post_mix(void* self, Uint8* stream, int len) {
    auto* me = static_cast<SdlAudioOutput*>(self);
    const int ch = std::max(1, me->channels_);
    const int frames = len / (me->bytes_per_sample() * ch);
    me->scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    audio().mixer().render(me->scratch_.data(), frames, me->rate_);
    for (int f = 0; f < frames; ++f)
      for (int c = 0; c < ch; ++c) {
        const float v = me->scratch_[static_cast<size_t>(2 * f + std::min(c, 1))];
        const int i = f * ch + c;
        if (SDL_AUDIO_ISFLOAT(me->format_)) {
          float s;
          std::memcpy(&s, stream + 4 * i, 4);
          s = std::clamp(s + v, -1.0f, 1.0f);
          std::memcpy(stream + 4 * i, &s, 4);
        } else if (SDL_AUDIO_BITSIZE(me->format_) == 16) {
          Sint16 s;
          std::memcpy(&s, stream + 2 * i, 2);
          const int mixed = std::clamp(static_cast<int>(s) + static_cast<int>(v * 32767.0f), -32768, 32767);
          s = static_cast<Sint16>(mixed);
          std::memcpy(stream + 2 * i, &s, 2);
        }
      }
  }

  int rate_ = 44100;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  bool open_ = false;
  std::vector<float> scratch_;
};

}  // namespace

void install_sdl_audio() { audio().set_output(std::make_unique<SdlAudioOutput>()); }

}  // namespace eng
