// The manifest: one table per kind of asset, naming every file the game loads and
// how its placeholder is drawn (size, colour, shape, caption). To change a picture,
// a sound or a particle, change its row here; the drawing code only interprets rows.
// Depends on nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zcg {

// Where a picture goes. Sprite frames live in an atlas; images are files of their
// own. Pictures that the game names as a plain "sprite" go into both, so either way
// of loading finds them.
enum class Place : uint8_t {
    File, // an image file under its own name
    FruitAtlas, // a frame of FruitSource.plist (the play scene's atlas)
    FileAndFruitAtlas, // both
    LogoAtlas, // a frame of LOGO.plist (the main menu's atlas)
};

// How a picture is drawn (each kind is one small function in Art.cpp).
enum class Art : uint8_t {
    PlayField,
    MenuBackdrop,
    ModeBackdrop,
    PlainColour,
    FireBackdrop,
    NetBackdrop,
    WarnVignette,
    Logo,
    Board,
    HudPanel,
    Sign,
    Button, // rounded button with icon and caption; variant 1 = pressed
    RoundButton, // round button with an icon; variant 1 = pressed
    OffMark, // red "off" slash laid over a switch
    Icon, // an icon alone
    Caption, // outlined text, centred; variant above 0 = the width it may take
    LabelLeft, // outlined text, left-aligned (row captions anchored at their left);
               // variant above 0 = the width it may take from the left edge
    RankCaption, // "left|right|second line": a gap for the percentage label between
                 // left and right; variant = how far the first line sits above centre
    CutTarget, // "Cut [fruit] x [count]" row of the target board
    Badge,
    Stamp, // a small stamp in the top right corner of its picture
    ScoreText,
    Heart,
    HeartRow, // HeartRow: variant = hearts filled (of three)
    Hand,
    NetBurst,
    RedRing,
    Rays,
    Glow,
    Puff,
    Blade,
    FireBlade,
    BarFloor,
    BarPillar,
    Gift,
    Transparent,
    ParticleDot,
    ParticleStar,
    ParticleFlame,
    ParticleSmoke,
    ParticleDrop,
};

enum class Icon : uint8_t {
    None,
    Pause,
    Knife,
    Clock,
    Speaker,
    Note,
    Home,
    Replay,
    Next,
    Play,
    Close,
    Back,
    Share,
    Like,
    UserDelete,
    Star,
    Heart,
    Net,
    Fire,
    NetFire,
};

struct ImageSpec {
    std::string name;
    Place place;
    int w, h;
    Art art;
    Icon icon;
    uint32_t colour; // main colour, 0xRRGGBB
    std::string caption; // text drawn into the picture; '\n' breaks a line
    int variant; // meaning depends on art (see Art)
    std::string what; // what the picture shows, for the reader
};

// Shapes of fruit bodies, markings on the skin, what grows on top, and the pattern
// of the flesh seen on a cut half.
enum class Body : uint8_t { Round, Oval, Lemon, Pear, Berry, Bean, Peach, Egg, Cloud };
enum class Marking : uint8_t {
    None,
    Stripes,
    Dimples,
    Seeds,
    Fuzz,
    Scales,
    Diamonds,
    Cleft,
    Speckles,
    Mesh,
    Flames,
    Swirl,
    Shine
};
enum class Top : uint8_t { None, StemLeaf, Leaf, Crown, Calyx, Star, Fuse, Flame };
enum class Flesh : uint8_t { Plain, Segments, Pips, Core, SeedRing, Pit, Speckled, Rays, Smoke, Powder };

struct FruitSpec {
    int num; // kind number (FruitsData.xml "Num")
    std::string key; // pictures fruit_<key>.png, fruit_<key>_l.png, fruit_<key>_r.png
    int w, h; // picture size; w is even so the halves are exactly w / 2 wide
    Body body;
    uint32_t skin, skinDark;
    Marking marking;
    uint32_t markColour;
    Top top;
    Flesh flesh;
    uint32_t fleshColour, rimColour, patternColour;
    uint32_t juice; // splash colour
    std::string juicePlist;
    std::string what;

    std::string pic() const { return "fruit_" + key + ".png"; }
    std::string leftCut() const { return "fruit_" + key + "_l.png"; }
    std::string rightCut() const { return "fruit_" + key + "_r.png"; }
};

struct FontSpec {
    std::string name; // the .fnt the game names
    std::string page; // its page image, beside it
    float px; // glyph size
    uint32_t top, bottom, outline;
    float outlineWidth, shadowDy;
    std::string what;
};

struct ParticleSpec {
    std::string name;
    std::string texture;
    float duration; // -1 forever
    int maxParticles;
    float rate, life, lifeVar, speed, speedVar, angle, angleVar;
    float startSize, startSizeVar, endSize;
    uint32_t startColour;
    float startAlpha;
    uint32_t endColour;
    float endAlpha;
    float gravityX, gravityY, posVarX, posVarY;
    int positionType; // 0 free, 1 relative, 2 grouped
    bool additive;
    std::string what;
};

enum class Motion : uint8_t { PeachBurst, GiftWobble, PrizeSparkle };

struct ArmatureSpec {
    std::string file; // EXP/<armature>.ExportJson; frame list EXP/<armature>0.plist + .png
    std::string armature;
    std::string movement;
    float duration;
    bool loop;
    int frames, size; // frame count, square frame size
    Motion motion;
    std::string what;
};

enum class Voice : uint8_t {
    Whoosh,
    Cut,
    Juice,
    Clang,
    Boom,
    Fizz,
    Chime,
    Arpeggio,
    Descend,
    Click,
    Boing,
    Crackle,
    Puff,
    Rise,
    Crack
};

struct SoundSpec {
    std::string name;
    Voice voice;
    float seconds;
    float pitch; // base frequency in Hz (or the filter centre for noises)
    float pitch2; // end frequency or second parameter
    std::string what;
};

const std::vector<ImageSpec>& images();
const std::vector<FruitSpec>& fruits();
const std::vector<FontSpec>& fonts();
const std::vector<ParticleSpec>& particles();
// The juice or smoke splash of one fruit, from the fruit's row.
ParticleSpec juiceParticle(const FruitSpec& fruit);
const std::vector<ArmatureSpec>& armatures();
const std::vector<SoundSpec>& sounds();

// The looping menu music (its own composition, see Sound.cpp).
inline constexpr const char* kMusicName = "ZS_bgm_1.mp3";
inline constexpr float kMusicSeconds = 8.0f;

} // namespace zcg
