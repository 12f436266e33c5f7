// The functions the page's script calls, and the page's host, audio and renderer
// behind the game. The script (web/page/zestora-page.js) owns the canvas, the WebGL
// context, the clock, the input, Web Audio and the host's simulated videos; it is
// reached through the Module.zestora* objects it installs before the game starts.
#include "core/host/HostBridge.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/stage/SceneDump.h"
#include "web/WebGame.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";
constexpr const char* kReplayDataDir = "/replay-data";
constexpr const char* kSessionFile = "/tmp/session.jsonl";

// --- The host -----------------------------------------------------------------------

EM_JS(int, zestora_js_host_call, (const char* name, const int* args, int count), {
    return Module.zestoraHost.call(UTF8ToString(name), Array.from(HEAP32.subarray(args >> 2, (args >> 2) + count)));
});
EM_JS(void, zestora_js_host_update, (), { Module.zestoraHost.update(); });
EM_JS(void, zestora_js_host_option, (const char* name, const char* value),
      { Module.zestoraHost.option(UTF8ToString(name), UTF8ToString(value)); });

class PageHost final : public HostBackend {
public:
    std::optional<int> callStatic(std::string_view method, std::string_view signature,
                                  std::span<const int> args) override
    {
        if (!IsHostOperation(method, signature, args.size()))
            return std::nullopt;
        const std::string name(method);
        return zestora_js_host_call(name.c_str(), args.data(), static_cast<int>(args.size()));
    }
};

// --- The audio ----------------------------------------------------------------------

EM_JS(void, zestora_js_music, (const char* path, int loop), { Module.zestoraAudio.music(UTF8ToString(path), !!loop); });
EM_JS(void, zestora_js_music_stop, (), { Module.zestoraAudio.stopMusic(); });
EM_JS(void, zestora_js_music_pause, (), { Module.zestoraAudio.pauseMusic(); });
EM_JS(void, zestora_js_music_resume, (), { Module.zestoraAudio.resumeMusic(); });
EM_JS(void, zestora_js_effect, (const char* path, double pitch, double pan, double gain),
      { Module.zestoraAudio.effect(UTF8ToString(path), pitch, pan, gain); });
EM_JS(void, zestora_js_effects_stop, (), { Module.zestoraAudio.stopEffects(); });
EM_JS(void, zestora_js_preload, (const char* path), { Module.zestoraAudio.preload(UTF8ToString(path)); });

// What the game asks to hear, played by Web Audio; the state the game reads back is
// kept here, so that it answers at once whatever the browser does with the sound.
class PageAudio final : public zen::AudioPlayer {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override
    {
        m_MusicPlaying = true;
        m_MusicPaused = false;
        zestora_js_music(path(file).c_str(), loop ? 1 : 0);
    }
    void stopBackgroundMusic(bool) override
    {
        m_MusicPlaying = false;
        zestora_js_music_stop();
    }
    void pauseBackgroundMusic() override
    {
        if (!m_MusicPlaying)
            return;
        m_MusicPaused = true;
        zestora_js_music_pause();
    }
    void resumeBackgroundMusic() override
    {
        if (!m_MusicPlaying || !m_MusicPaused)
            return;
        m_MusicPaused = false;
        zestora_js_music_resume();
    }
    bool isBackgroundMusicPlaying() const override { return m_MusicPlaying && !m_MusicPaused; }
    unsigned playEffect(const std::string& file, bool, float pitch, float pan, float gain) override
    {
        zestora_js_effect(path(file).c_str(), pitch, pan, gain);
        return ++m_LastEffect;
    }
    void stopAllEffects() override { zestora_js_effects_stop(); }
    void preloadEffect(const std::string& file) override { zestora_js_preload(path(file).c_str()); }
    void end() override
    {
        m_MusicPlaying = false;
        zestora_js_music_stop();
        zestora_js_effects_stop();
    }

private:
    static std::string path(const std::string& file) { return zen::FileUtils::instance().fullPathForFilename(file); }

    bool m_MusicPlaying = false;
    bool m_MusicPaused = false;
    unsigned m_LastEffect = 0;
};

// --- The game -----------------------------------------------------------------------

web::WebHooks PageHooks()
{
    web::WebHooks hooks;
    hooks.makeRenderer = [] { return std::make_unique<zen::Gles2Renderer>(); };
    hooks.setViewport = [](zen::Renderer& renderer, int width, int height) {
        static_cast<zen::Gles2Renderer&>(renderer).setViewport(width, height);
    };
    hooks.contextLost = [](zen::Renderer& renderer) { static_cast<zen::Gles2Renderer&>(renderer).contextLost(); };
    hooks.makeAudio = [] { return std::make_unique<PageAudio>(); };
    hooks.afterFrame = [] { zestora_js_host_update(); };
    hooks.hostOption = [](const std::string& name, const std::string& value) {
        zestora_js_host_option(name.c_str(), value.c_str());
    };
    return hooks;
}

web::WebGame& Game()
{
    static web::WebGame game(PageHooks());
    return game;
}

std::string g_Text; // the last text handed to the script

const char* Hand(std::string text)
{
    g_Text = std::move(text);
    return g_Text.c_str();
}

} // namespace

extern "C" {

// Makes a WebGL 1 context on the canvas current (again, after it was lost and given
// back); 0 when the browser has none.
EMSCRIPTEN_KEEPALIVE int zestora_make_context()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    // Kept between frames: a replay's last frame stays on show, and pictures read it.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0)
        return 0;
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS ? 1 : 0;
}

// "" when the game runs, else why not.
EMSCRIPTEN_KEEPALIVE const char* zestora_start(int width, int height)
{
    HostBridge::setBackend(std::make_unique<PageHost>());
    return Hand(Game().start(kContentDir, kDataDir, width, height));
}

// Plays the session the script wrote to /tmp/session.jsonl; "" when it ran to its end.
// A `dumpFrame` of 0 or more dumps the scene on the way (zestora_replay_dump).
EMSCRIPTEN_KEEPALIVE const char* zestora_replay(int width, int height, int dumpFrame)
{
    HostBridge::setBackend(std::make_unique<PageHost>());
    std::optional<std::uint64_t> dump;
    if (dumpFrame >= 0)
        dump = static_cast<std::uint64_t>(dumpFrame);
    return Hand(Game().replay(kSessionFile, kContentDir, kReplayDataDir, width, height, dump));
}

// The scene the last replay dumped on its way, "" when it was not asked for one.
EMSCRIPTEN_KEEPALIVE const char* zestora_replay_dump()
{
    return Hand(Game().replayDump());
}

EMSCRIPTEN_KEEPALIVE void zestora_go_live()
{
    Game().goLive();
}

EMSCRIPTEN_KEEPALIVE int zestora_frame(double milliseconds)
{
    return Game().frame(milliseconds);
}

EMSCRIPTEN_KEEPALIVE void zestora_draw()
{
    Game().draw();
}

EMSCRIPTEN_KEEPALIVE void zestora_resize(int width, int height)
{
    Game().resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void zestora_touch(int action, float x, float y)
{
    Game().touch(action, x, y);
}

EMSCRIPTEN_KEEPALIVE void zestora_back(int down)
{
    Game().backKey(down != 0);
}

EMSCRIPTEN_KEEPALIVE void zestora_hidden()
{
    Game().hidden();
}

EMSCRIPTEN_KEEPALIVE void zestora_shown()
{
    Game().shown();
}

EMSCRIPTEN_KEEPALIVE void zestora_context_lost()
{
    Game().contextLost();
}

EMSCRIPTEN_KEEPALIVE int zestora_is_hidden()
{
    return Game().isHidden() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double zestora_sim_seconds()
{
    return zen::Director::instance().getTotalTime();
}

EMSCRIPTEN_KEEPALIVE double zestora_frames()
{
    return double(zen::Director::instance().getTotalFrames());
}

// The host's one callback into the game.
EMSCRIPTEN_KEEPALIVE void zestora_game_call(int type, int value)
{
    HostBridge::onGameCall(type, value);
}

EMSCRIPTEN_KEEPALIVE const char* zestora_summary()
{
    return Hand(Game().summaryLine());
}

// The scene as the desktop's --dump-scene writes it, for tests and people.
EMSCRIPTEN_KEEPALIVE const char* zestora_scene_dump()
{
    return Hand(Game().isRunning() ? zen::dumpSceneJson() : std::string());
}

// Writes the session played so far to /tmp/session.jsonl; 1 when written.
EMSCRIPTEN_KEEPALIVE int zestora_write_session()
{
    return Game().writeSession(kSessionFile) ? 1 : 0;
}

} // extern "C"

int main()
{
    // The script starts the game once the content and the stored settings are in place.
    return 0;
}
