// Every asset of the game and how its placeholder looks (see Manifest.h).
#include "tools/contentgen/Manifest.h"

namespace zcg {

namespace {

using P = Place;
using A = Art;
using I = Icon;

// Builds the picture table in two steps: the hand-written rows, then a loop that appends the
// flying scores. The loop counts by one with both ends included, so points 10 gives "Score-10.png"
// with the caption "+10", points 60 gives "Score-60.png" with "+60", and 51 frames are added in
// all. Widening the range of scores a cut can earn means widening this loop as well, since each
// value is a picture of its own and not text put together from digits.
std::vector<ImageSpec> makeImages()
{
    // Rows are filled by position, so two neighbouring fields of one type, such as width and
    // height, can be swapped without an error. The variant number is read per kind of art: 1 marks
    // the pressed look of a button, while the heart rows put the lives left there, so
    // ui_life_1.png has 0 and ui_life_4.png has 3. A pressed picture has the same size as its
    // normal one. Captions use \n for a line break and | between separate parts. Go by icon and
    // description, not by name: SoundOn_1.png is the music switch and MusicOn_1.png the effects
    // switch.
    std::vector<ImageSpec> v = {
        // name                                  place                 w    h    art              icon          colour
        // caption                      variant  what
        // Backdrops
        {"changjing.png", P::File, 800, 480, A::PlayField, I::None, 0x8FD3F4, "", 0,
         "play field: sky, hills, a wooden wall and floor"},
        {"enter_bg.png", P::LogoAtlas, 800, 480, A::MenuBackdrop, I::None, 0xFF8A50, "", 0,
         "main menu: sunset with fruit silhouettes"},
        {"mode_bg.png", P::File, 800, 480, A::ModeBackdrop, I::None, 0x6D4C41, "", 0,
         "mode choice: wooden wall with a beam the signs hang from"},
        {"BaiSeBg.png", P::File, 800, 480, A::PlainColour, I::None, 0xFFFFFF, "", 0, "white flash after a bomb"},
        {"bg_black.png", P::File, 800, 480, A::FireBackdrop, I::None, 0x1A0A05, "", 0,
         "dark backdrop of the fire effect, glowing red at the edges"},
        {"bg_net.png", P::File, 800, 480, A::NetBackdrop, I::None, 0x80DEEA, "", 0,
         "net stretched over the middle of the field"},
        {"warn.png", P::File, 800, 480, A::WarnVignette, I::None, 0xFF1744, "", 0,
         "red glow round the edges: time nearly up"},
        {"LogoPic.png", P::LogoAtlas, 440, 170, A::Logo, I::None, 0xFFC107, "ZESTORA", 0,
         "game logo with a knife and a cut orange"},
        // Boards and panels
        {"ui_box_guankashow_frame.png", P::File, 520, 340, A::Board, I::None, 0xC8894A, "", 0,
         "wooden frame of the intro, result and continue boards"},
        {"TARGET_Board.png", P::FileAndFruitAtlas, 470, 250, A::Board, I::None, 0x3F8FD2, "", 0, "blue target board"},
        {"PAUSE_Board.png", P::File, 480, 330, A::Board, I::None, 0x7E57C2, "", 0, "purple pause board"},
        {"DeleteAccount/DeleteAccount_Boad.png", P::File, 440, 280, A::Board, I::None, 0xECEFF1,
         "Delete account?\nAll records and settings\nwill be erased.", 0, "account deletion dialog"},
        {"ui_5.png", P::File, 150, 48, A::HudPanel, I::None, 0x263238, "", 0,
         "HUD panel behind the knife count or the clock"},
        {"ui_1.png", P::File, 180, 48, A::HudPanel, I::Star, 0x263238, "", 0, "HUD score panel with a star"},
        {"ui_xg1.png", P::File, 230, 260, A::Sign, I::Star, 0xA1887F, "ARCADE", 0,
         "hanging sign of mode 1 (one long scored game)"},
        {"ui_xg2.png", P::File, 230, 260, A::Sign, I::Knife, 0x8D6E63, "LEVELS", 0, "hanging sign of mode 2 (levels)"},
        // Buttons with captions
        {"go1.png", P::File, 130, 64, A::Button, I::None, 0x43A047, "GO!", 0, "start-level button"},
        {"go2.png", P::File, 130, 64, A::Button, I::None, 0x43A047, "GO!", 1, "start-level button, pressed"},
        {"ui_jy1.png", P::File, 230, 96, A::Button, I::Play, 0xFB8C00, "PLAY", 0, "main menu start button"},
        {"ui_jy2.png", P::File, 230, 96, A::Button, I::Play, 0xFB8C00, "PLAY", 1, "main menu start button, pressed"},
        {"ui_an1.png", P::File, 130, 62, A::Button, I::Home, 0x1E88E5, "Menu", 0,
         "result board: back to the mode choice"},
        {"ui_an2.png", P::File, 130, 62, A::Button, I::Home, 0x1E88E5, "Menu", 1,
         "result board: back to the mode choice, pressed"},
        {"ui_an3.png", P::File, 150, 64, A::Button, I::Replay, 0xFB8C00, "Replay", 0, "result board: replay"},
        {"ui_an4.png", P::File, 150, 64, A::Button, I::Replay, 0xFB8C00, "Replay", 1, "result board: replay, pressed"},
        {"ui_an5.png", P::File, 150, 64, A::Button, I::Next, 0x43A047, "Next", 0, "result board: next level"},
        {"ui_an6.png", P::File, 150, 64, A::Button, I::Next, 0x43A047, "Next", 1, "result board: next level, pressed"},
        {"ui_an15.png", P::File, 150, 64, A::Button, I::Star, 0xFFB300, "Bonus", 0,
         "result board: on to the bonus stage"},
        {"ui_an16.png", P::File, 150, 64, A::Button, I::Star, 0xFFB300, "Bonus", 1,
         "result board: on to the bonus stage, pressed"},
        {"ui_an9.png", P::File, 170, 64, A::Button, I::Play, 0xE53935, "Video", 0,
         "watch a video to continue or revive"},
        {"ui_an10.png", P::File, 170, 64, A::Button, I::Play, 0xE53935, "Video", 1, "watch a video, pressed"},
        {"DeleteAccount/Delete_Btn0.png", P::File, 140, 56, A::Button, I::None, 0xE53935, "Delete", 0,
         "confirm the account deletion"},
        {"DeleteAccount/DeleteCancel_Btn0.png", P::File, 140, 56, A::Button, I::None, 0x546E7A, "Cancel", 0,
         "cancel the account deletion"},
        {"DeleteAccount/DeleteCancel_Btn1.png", P::File, 140, 56, A::Button, I::None, 0x546E7A, "Cancel", 1,
         "cancel the account deletion, pressed"},
        // Round icon buttons and switches
        {"suspend.png", P::File, 44, 44, A::RoundButton, I::Pause, 0xFFA726, "", 0, "pause button"},
        {"suspend01.png", P::File, 44, 44, A::RoundButton, I::Pause, 0xFFA726, "", 1, "pause button, pressed"},
        {"ui_an7.png", P::File, 72, 72, A::RoundButton, I::Close, 0xE53935, "", 0,
         "close: resume from pause, or give up the offer"},
        {"ui_an8.png", P::File, 72, 72, A::RoundButton, I::Close, 0xE53935, "", 1, "close, pressed"},
        {"Pause_ui_an1.png", P::File, 84, 84, A::RoundButton, I::Home, 0x1E88E5, "", 0,
         "pause board: back to the mode choice"},
        {"Pause_ui_an2.png", P::File, 84, 84, A::RoundButton, I::Home, 0x1E88E5, "", 1,
         "pause board: back to the mode choice, pressed"},
        {"Pause_ui_an3.png", P::File, 84, 84, A::RoundButton, I::Replay, 0xFB8C00, "", 0, "pause board: replay"},
        {"Pause_ui_an4.png", P::File, 84, 84, A::RoundButton, I::Replay, 0xFB8C00, "", 1,
         "pause board: replay, pressed"},
        {"SoundOn_1.png", P::File, 72, 72, A::RoundButton, I::Note, 0x26A69A, "", 0,
         "pause board: background music switch"},
        {"MusicOn_1.png", P::File, 72, 72, A::RoundButton, I::Speaker, 0x26A69A, "", 0,
         "pause board: sound effects switch"},
        {"ui_tb_8.png", P::File, 72, 72, A::RoundButton, I::Note, 0x26A69A, "", 0,
         "main menu: background music switch"},
        {"ui_tb_2.png", P::File, 72, 72, A::RoundButton, I::Speaker, 0x26A69A, "", 0,
         "main menu: sound effects switch"},
        {"ui_tb_12.png", P::File, 68, 68, A::RoundButton, I::Back, 0x8D6E63, "", 0,
         "mode choice: back to the main menu"},
        {"ui_tb_11.png", P::File, 68, 68, A::RoundButton, I::Back, 0x8D6E63, "", 1, "mode choice: back, pressed"},
        {"like.png", P::File, 60, 60, A::RoundButton, I::Like, 0x42A5F5, "", 0, "like button"},
        {"fengxiang.png", P::File, 60, 60, A::RoundButton, I::Share, 0x66BB6A, "", 0, "share button"},
        {"FB_CloseBtn_1.png", P::File, 56, 56, A::RoundButton, I::Close, 0xE53935, "", 0, "dialog close button"},
        {"FB_CloseBtn_2.png", P::File, 56, 56, A::RoundButton, I::Close, 0xE53935, "", 1,
         "dialog close button, pressed"},
        {"DeleteAccount/DeleteAccount_1.png", P::File, 60, 60, A::RoundButton, I::UserDelete, 0x78909C, "", 0,
         "main menu: account deletion"},
        {"DeleteAccount/DeleteAccount_0.png", P::File, 60, 60, A::RoundButton, I::UserDelete, 0x78909C, "", 1,
         "main menu: account deletion, pressed"},
        {"SoundOff_1.png", P::FileAndFruitAtlas, 72, 72, A::OffMark, I::None, 0xF44336, "", 0,
         "music-off slash over the pause board's music switch"},
        {"MusicOff_1.png", P::FileAndFruitAtlas, 72, 72, A::OffMark, I::None, 0xF44336, "", 0,
         "effects-off slash over the pause board's effects switch"},
        {"ui_tb_9.png", P::File, 72, 72, A::OffMark, I::None, 0xF44336, "", 0, "music-off slash on the main menu"},
        {"ui_tb_3.png", P::File, 72, 72, A::OffMark, I::None, 0xF44336, "", 0, "effects-off slash on the main menu"},
        // HUD icons and badges
        {"ui_041.png", P::File, 44, 44, A::Icon, I::Knife, 0xECEFF1, "", 0, "knife budget icon"},
        {"ui_051.png", P::File, 44, 44, A::Icon, I::Clock, 0xFFEB3B, "", 0, "time budget icon"},
        {"best.png", P::File, 72, 32, A::Badge, I::None, 0xFFB300, "BEST", 0, "record badge"},
        {"new1.png", P::File, 100, 56, A::Stamp, I::None, 0xE53935, "NEW", 0, "new-record stamp"},
        // Captions
        {"ui_zi_gq.png", P::File, 140, 48, A::Caption, I::None, 0xFFD54F, "Level", 0,
         "caption before the level number"},
        {"ui_bon.png", P::File, 170, 56, A::Caption, I::None, 0xFFCA28, "BONUS", 0,
         "bonus banner and bonus result title"},
        {"ui_tim.png", P::File, 150, 56, A::Caption, I::None, 0x4FC3F7, "TIME", 0, "second half of the bonus banner"},
        {"ui_zi_12.png", P::File, 110, 40, A::Caption, I::None, 0x76FF03, "Done!", 0,
         "pop-up when the target is already met"},
        {"ui_zi_13.png", P::File, 130, 44, A::Caption, I::None, 0xFF7043, "Combo!", 0, "combo pop-up"},
        {"ui_zi_8.png", P::File, 240, 50, A::Caption, I::None, 0xFFEB3B, "New Record!", 170,
         "final results: a new record"},
        {"ui_zi_18.png", P::File, 240, 50, A::Caption, I::None, 0x81D4FA, "Keep trying!", 170,
         "final results: no new record"},
        {"ui_zi_11.png", P::File, 340, 50, A::Caption, I::None, 0xFFF59D, "Clear all fruits!", 0,
         "target board: clear-the-screen level"},
        {"ui_zi_19.png", P::File, 320, 56, A::CutTarget, I::None, 0xFFF59D, "Cut|x", 0,
         "target board: cut [fruit] x [count]"},
        {"ui_zi_gwc.png", P::File, 300, 60, A::Caption, I::None, 0xFFD54F, "Level Clear!", 0,
         "result title: level won"},
        {"ui_zi_gsb.png", P::File, 300, 60, A::Caption, I::None, 0xEF5350, "Level Failed", 0,
         "result title: level lost"},
        {"ui_zi_fr.png", P::File, 300, 60, A::Caption, I::None, 0xFF8A65, "Game Over", 0, "final results title"},
        {"ui_zi_csb2.png", P::File, 300, 60, A::Caption, I::None, 0x4FC3F7, "Continue?", 0,
         "continue and revive title"},
        {"ui_zi_zt.png", P::File, 240, 60, A::Caption, I::None, 0xFFFFFF, "Paused", 0, "pause board title"},
        {"ui_text_bombdeflection.png", P::FruitAtlas, 340, 52, A::Caption, I::None, 0xFF9100,
         "Fire knives deflect bombs!", 0, "fire knife hint and bomb deflected"},
        {"ui_zi_1.png", P::File, 150, 36, A::LabelLeft, I::None, 0xFFF8E1, "Complete", 0, "result row: completion"},
        {"ui_zi_2.png", P::File, 150, 36, A::LabelLeft, I::None, 0xFFF8E1, "Combo", 0, "result row: combos"},
        {"ui_zi_3.png", P::File, 150, 36, A::LabelLeft, I::None, 0xFFF8E1, "Score", 0, "result row: level score"},
        {"ui_zi_4.png", P::File, 150, 36, A::LabelLeft, I::None, 0xFFE082, "Total", 56,
         "result row and target board: total score (text kept to the left, clear of a 7-digit total)"},
        {"Complete_top.png", P::File, 170, 36, A::LabelLeft, I::None, 0xFFF8E1, "Top Level", 0,
         "final row: level reached"},
        {"Complete_total.png", P::File, 170, 36, A::LabelLeft, I::None, 0xFFE082, "Total", 0, "final row: total score"},
        {"Complete_thebest.png", P::File, 170, 36, A::LabelLeft, I::None, 0xFFD54F, "Best", 0, "final row: best score"},
        {"ui_bon_com.png", P::File, 240, 56, A::LabelLeft, I::None, 0xFFF8E1, "You beat\nof all players!", 0,
         "bonus result: rank caption (percentage after the first line)"},
        {"ui-1.png", P::File, 360, 40, A::RankCaption, I::None, 0xFFF8E1, "You beat|players|", 0,
         "final results: rank caption"},
        {"ui-2.png", P::File, 360, 100, A::RankCaption, I::None, 0xFFF8E1, "You beat|players|Watch a video to revive!",
         26, "mode 2 revive offer: rank caption"},
        {"ui-2-2.png", P::File, 360, 100, A::RankCaption, I::None, 0xFFF8E1, "You beat|players|Watch a video to go on!",
         30, "mode 1 revive offer: rank caption"},
        // Hearts and lives
        {"heart.png", P::FileAndFruitAtlas, 48, 44, A::Heart, I::None, 0xE53935, "", 0, "one heart"},
        {"ui_life_1.png", P::File, 270, 64, A::HeartRow, I::None, 0xE53935, "", 0, "lives: none left"},
        {"ui_life_2.png", P::File, 270, 64, A::HeartRow, I::None, 0xE53935, "", 1, "lives: one"},
        {"ui_life_3.png", P::File, 270, 64, A::HeartRow, I::None, 0xE53935, "", 2, "lives: two"},
        {"ui_life_4.png", P::File, 270, 64, A::HeartRow, I::None, 0xE53935, "", 3, "lives: three"},
        // Gifts of the level intro and the continue prompt
        {"Gift_1.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::Knife, 0x42A5F5, "+5", 0, "gift: five more knives"},
        {"Gift_2.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::Clock, 0x26A69A, "+10s", 0,
         "gift: ten more seconds"},
        {"Gift_3.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::Net, 0x00ACC1, "Net", 0, "gift: net fruits"},
        {"Gift_4.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::Fire, 0xF4511E, "Fire", 0, "gift: fire fruits"},
        {"Gift_5.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::NetFire, 0x8E24AA, "Net+Fire", 0,
         "gift: net and fire fruits"},
        {"Gift_6.png", P::FileAndFruitAtlas, 110, 110, A::Gift, I::Heart, 0xE91E63, "+1", 0, "gift: one more life"},
        {"Gift_light.png", P::FileAndFruitAtlas, 220, 220, A::Rays, I::None, 0xFFF59D, "", 0,
         "turning rays behind an opened gift"},
        {"Gift_blankArea.png", P::File, 160, 160, A::Transparent, I::None, 0x000000, "", 0,
         "invisible tap area over the gift box"},
        {"circle.png", P::FileAndFruitAtlas, 170, 90, A::Glow, I::None, 0xFFEB3B, "", 0,
         "pulsing glow round the bonus button"},
        // Play scene frames
        {"feidao1.png", P::FruitAtlas, 70, 16, A::Blade, I::None, 0xCFD8DC, "", 0, "plain knife, pointing right"},
        {"fireknife1.png", P::FruitAtlas, 70, 16, A::FireBlade, I::None, 0xFF6D00, "", 0,
         "knife on fire, pointing right"},
        {"Hand.png", P::FruitAtlas, 64, 80, A::Hand, I::None, 0xFFE0B2, "", 0,
         "finger hint, fingertip at the top left"},
        {"Net.png", P::FruitAtlas, 100, 100, A::NetBurst, I::None, 0xE0F7FA, "", 0, "net burst of a net fruit"},
        {"Cicle_Red.png", P::FruitAtlas, 100, 100, A::RedRing, I::None, 0xFF1744, "", 0, "red ring burst"},
        {"deflection_bomb.png", P::FruitAtlas, 100, 100, A::Puff, I::None, 0xFF9800, "", 0,
         "harmless burst of a deflected bomb"},
        {"ui_barracade_floor.png", P::FruitAtlas, 800, 80, A::BarFloor, I::None, 0x78909C, "", 0,
         "steel floor barricade along the bottom"},
        {"ui_barracade_pillar.png", P::FruitAtlas, 80, 420, A::BarPillar, I::None, 0x78909C, "", 0,
         "steel pillar barricade at the right edge"},
        // Particle textures (white, coloured by the particle descriptions)
        {"ptc_dot.png", P::File, 32, 32, A::ParticleDot, I::None, 0xFFFFFF, "", 0, "soft round particle"},
        {"ptc_star.png", P::File, 32, 32, A::ParticleStar, I::None, 0xFFFFFF, "", 0, "star spark particle"},
        {"ptc_flame.png", P::File, 32, 32, A::ParticleFlame, I::None, 0xFFFFFF, "", 0, "flame particle"},
        {"ptc_smoke.png", P::File, 48, 48, A::ParticleSmoke, I::None, 0xFFFFFF, "", 0, "smoke puff particle"},
        {"ptc_drop.png", P::File, 24, 24, A::ParticleDrop, I::None, 0xFFFFFF, "", 0, "juice drop particle"},
    };
    // Flying score numbers of mode 1, one frame per possible value.
    for (int points = 10; points <= 60; ++points)
        v.push_back({"Score-" + std::to_string(points) + ".png", P::FruitAtlas, 80, 40, A::ScoreText, I::None, 0xFFEB3B,
                     "+" + std::to_string(points), 0, "flying score of a cut"});
    // The vector is left non-const so that the loop can append to it and so that it can be moved
    // out on return instead of copied string by string. Rows keep the order written above, with
    // the scores last; that order is part of what makes two runs of the tool agree, so avoid
    // sorting it by anything that could vary.
    return v;
}

// Builds the table of everything that can be thrown: edible fruits 1 to 14 and the special kinds
// from 101 up. The number is an identifier and not an index. For 1 to 14 the row happens to sit at
// number minus one, but the bomb, 105, is at index 17, and 104 has no row at all, so look a kind
// up by comparing its number. The juice colour, the size, the flesh and the particle file name are
// also the input of juiceParticle(), so a change here alters the splash as well as the picture.
std::vector<FruitSpec> makeFruits()
{
    using B = Body;
    using M = Marking;
    using T = Top;
    using F = Flesh;
    // Each row describes the outside first (body, skin, dark shade, marking, top) and then the
    // inside (flesh kind, flesh, rim and pattern colours), followed by the juice. Every width is
    // even, which the halves rely on: they are exactly half the fruit's width, so 72 gives two of
    // 36, while 71 would leave no whole number. Two values also steer juiceParticle(): the smoke
    // flesh picks the smoke settings, and a width above 120 picks the giant ones, which here only
    // the 180 wide peach reaches. Each row needs a particle file name of its own.
    return {
        // num key            w    h    body      skin      dark      marking       mark      top          flesh flesh
        // rim       pattern   juice     juice particle           what
        {1, "apple", 72, 76, B::Round, 0xE53935, 0x8E1B1B, M::Shine, 0xFFCDD2, T::StemLeaf, F::Core, 0xFFF3D6, 0xF6E3B4,
         0x4E342E, 0xFF5252, "Juice_Apple.plist", "red apple with stem and leaf"},
        {2, "orange", 72, 74, B::Round, 0xFB8C00, 0xB45309, M::Dimples, 0xE07000, T::Leaf, F::Segments, 0xFFB74D,
         0xFFF3E0, 0xFFE0B2, 0xFFA726, "Juice_Orange.plist", "dimpled orange with a leaf"},
        {3, "lemon", 78, 58, B::Lemon, 0xFDD835, 0xC0A000, M::Dimples, 0xE6C200, T::None, F::Segments, 0xFFF59D,
         0xFFFDE7, 0xFFFFFF, 0xFFEE58, "Juice_Lemon.plist", "yellow lemon, pointed at both ends"},
        {4, "lime", 60, 60, B::Round, 0x7CB342, 0x33691E, M::Speckles, 0xAED581, T::None, F::Segments, 0xC5E1A5,
         0xF1F8E9, 0xF1F8E9, 0x9CCC65, "Juice_Lime.plist", "small bright green lime"},
        {5, "watermelon", 90, 72, B::Oval, 0x2E7D32, 0x1B4D1E, M::Stripes, 0x124116, T::None, F::Pips, 0xF44336,
         0xF1F8E9, 0x212121, 0xFF1744, "Juice_Watermelon.plist", "striped watermelon"},
        {6, "strawberry", 64, 76, B::Berry, 0xD81B60, 0x880E4F, M::Seeds, 0xFFF176, T::Calyx, F::Speckled, 0xF48FB1,
         0xFCE4EC, 0xFFFFFF, 0xEC407A, "Juice_Strawberry.plist", "strawberry with seeds and a green cap"},
        {7, "pear", 64, 82, B::Pear, 0xC0CA33, 0x827717, M::Speckles, 0x9E9D24, T::StemLeaf, F::Core, 0xF9FBE7,
         0xE6EE9C, 0x5D4037, 0xD4E157, "Juice_Pear.plist", "yellow-green pear"},
        {8, "kiwi", 70, 58, B::Oval, 0x8D6E63, 0x4E342E, M::Fuzz, 0x5D4037, T::None, F::SeedRing, 0x8BC34A, 0x558B2F,
         0x212121, 0x9CCC65, "Juice_Kiwi.plist", "fuzzy brown kiwi, green inside"},
        {9, "blueberry", 60, 60, B::Round, 0x3949AB, 0x1A237E, M::Shine, 0x9FA8DA, T::Star, F::Plain, 0xC5CAE9,
         0x7986CB, 0xFFFFFF, 0x5C6BC0, "Juice_Blueberry.plist", "blueberry with a star crown"},
        {10, "plum", 64, 66, B::Peach, 0x7B1FA2, 0x4A148C, M::Cleft, 0x4A148C, T::StemLeaf, F::Pit, 0xFFCA28, 0xFFE082,
         0x8D6E63, 0xAB47BC, "Juice_Plum.plist", "purple plum with a cleft"},
        {11, "mango", 82, 62, B::Bean, 0xFF7043, 0x2E7D32, M::Speckles, 0xFFCC80, T::None, F::Pit, 0xFFB300, 0xFFE082,
         0xFFF8E1, 0xFFA000, "Juice_Mango.plist", "mango turning from green to red"},
        {12, "dragonfruit", 72, 84, B::Egg, 0xEC407A, 0xAD1457, M::Scales, 0x7CB342, T::None, F::Speckled, 0xFAFAFA,
         0xF8BBD0, 0x212121, 0xF06292, "Juice_Dragonfruit.plist", "pink dragon fruit with green scales"},
        {13, "pineapple", 70, 96, B::Egg, 0xFFB300, 0xA05A00, M::Diamonds, 0x8D5200, T::Crown, F::Rays, 0xFFF176,
         0xFFE57F, 0xFFD54F, 0xFFEE58, "Juice_Pineapple.plist", "pineapple with a green crown"},
        {14, "giant_peach", 180, 180, B::Peach, 0xFF8A65, 0xD84315, M::Cleft, 0xE64A19, T::StemLeaf, F::Pit, 0xFFCC80,
         0xFFE0B2, 0xA1583A, 0xFFAB91, "Juice_GiantPeach.plist", "giant peach of the bonus stage"},
        {101, "net", 72, 72, B::Round, 0x00ACC1, 0x006064, M::Mesh, 0xFFFFFF, T::None, F::Plain, 0xB2EBF2, 0xE0F7FA,
         0xFFFFFF, 0x4DD0E1, "Juice_Net.plist", "cyan net fruit wrapped in a white net"},
        {102, "smoke_grey", 70, 70, B::Cloud, 0x78909C, 0x37474F, M::Swirl, 0xECEFF1, T::None, F::Smoke, 0x546E7A,
         0x90A4AE, 0xCFD8DC, 0x9E9E9E, "Smoke_Grey.plist", "grey smoke ball with a swirl"},
        {103, "fire", 72, 82, B::Round, 0xF4511E, 0xB71C1C, M::Flames, 0xFFD54F, T::Flame, F::Powder, 0xFFCA28,
         0xFF7043, 0xFFF59D, 0xFF6D00, "Juice_Fire.plist", "fire fruit in flames"},
        {105, "bomb", 72, 84, B::Round, 0x263238, 0x000000, M::Shine, 0x90A4AE, T::Fuse, F::Powder, 0x37474F, 0x212121,
         0xFF5252, 0x757575, "Smoke_Bomb.plist", "black bomb with a burning fuse"},
        {106, "smoke_green", 70, 70, B::Cloud, 0x66BB6A, 0x2E7D32, M::Swirl, 0xE8F5E9, T::None, F::Smoke, 0x388E3C,
         0x81C784, 0xC8E6C9, 0x81C784, "Smoke_Green.plist", "green smoke ball with a swirl"},
        {107, "smoke_purple", 70, 70, B::Cloud, 0xAB47BC, 0x6A1B9A, M::Swirl, 0xF3E5F5, T::None, F::Smoke, 0x7B1FA2,
         0xCE93D8, 0xE1BEE7, 0xBA68C8, "Smoke_Purple.plist", "purple smoke ball with a swirl"},
        {108, "smoke_yellow", 70, 70, B::Cloud, 0xFDD835, 0xF57F17, M::Swirl, 0xFFFDE7, T::None, F::Smoke, 0xF9A825,
         0xFFF176, 0xFFF9C4, 0xFFEE58, "Smoke_Yellow.plist", "yellow smoke ball with a swirl"},
    };
}

// Builds the table of bitmap fonts, one row for each text style of the game. A row names both the
// .fnt description and its page picture, and the two share a stem, as in sz1.fnt and sz1.png; keep
// them paired and unlike any other row's, so that one font does not take another's page.
std::vector<FontSpec> makeFonts()
{
    // Outline and shadow grow with the pixel size so that large digits keep the same weight as
    // small ones: 26 and 28 use an outline of 2.5, 30 and 34 use 3, 48 uses 3.5 and 60 uses 4, and
    // the shadow goes from 2 to 3 at size 48. Size and outline both widen a glyph, so enlarging a
    // font can push a number into the caption beside it.
    return {
        // name          page           px   top       bottom    outline   width shadow what
        {"Num.fnt", "Num.png", 26, 0xFFFFFF, 0xE0E0E0, 0x263238, 2.5f, 2.0f, "HUD counters, records, clock"},
        {"sz1.fnt", "sz1.png", 28, 0xFFF8E1, 0xFFD180, 0x4E2A0A, 2.5f, 2.0f, "result rows, needed count"},
        // Narrow enough that a 7-digit total on the target board clears its "Total".
        {"sz2.fnt", "sz2.png", 28, 0xFFF176, 0xFF8F00, 0x4E2A0A, 2.5f, 2.0f, "total scores"},
        {"sz3.fnt", "sz3.png", 48, 0xFFFFFF, 0x81D4FA, 0x0D47A1, 3.5f, 3.0f, "level number banner"},
        {"sz4.fnt", "sz4.png", 34, 0xFFFF8D, 0xFF6D00, 0x3E1A00, 3.0f, 2.0f, "cut counts, pop-up numbers, countdown"},
        {"sz_cop.fnt", "sz_cop.png", 30, 0xB9F6CA, 0x00C853, 0x1B3B1F, 3.0f, 2.0f, "rank percentages"},
        {"sz_over.fnt", "sz_over.png", 60, 0xFFE082, 0xFF6F00, 0x3E1A00, 4.0f, 3.0f,
         "final results and mode records (shown at about 0.6)"},
    };
}

// Builds the table of the hand-tuned effects, such as flames, sparks, explosions and confetti. The
// splash of each fruit kind is not listed here; juiceParticle() works it out from the fruit's row,
// and its file names come from that table, so a name added here must not match one of those. The
// texture column refers to the white ptc_ pictures in makeImages(): renaming one there means
// renaming it here, and white is what lets the start and end colours show unchanged.
std::vector<ParticleSpec> makeParticles()
{
    // Particle limit, rate and times have to agree. For a timed burst, rate times duration stays
    // within the limit: Knife_Stars emits 300 x 0.10 = 30 of 30, OverBowFire 660 x 0.30 = 198 of
    // 200. A duration of -1 means emission without end, so there the longest life counts:
    // Fire_Wall has 200 x (0.60 + 0.20) = 160 alive, exactly its limit. Raise one number and the
    // others must follow. Position spreads work to either side: 240 covers the 480 high field for
    // the wall, 380 covers 760 of its 800 width for the confetti. All rows fade to alpha 0, so
    // nothing pops out of sight.
    return {
        // name                 texture          dur   max  rate  life lifeV speed spdV angle angV  size sizeV end start
        // sA    end       eA    gx    gy     pvx   pvy  pos add  what
        {"Fire.plist",
         "ptc_flame.png",
         -1,
         80,
         120,
         0.45f,
         0.15f,
         40,
         20,
         90,
         30,
         22,
         6,
         6,
         0xFFD54F,
         1.0f,
         0xD50000,
         0.0f,
         0,
         60,
         6,
         6,
         0,
         true,
         "flame flying from a fire fruit to the launcher"},
        {"Fire_Knife.plist",
         "ptc_flame.png",
         -1,
         50,
         90,
         0.30f,
         0.10f,
         30,
         15,
         90,
         40,
         16,
         5,
         4,
         0xFFE082,
         1.0f,
         0xFF3D00,
         0.0f,
         0,
         40,
         14,
         4,
         0,
         true,
         "flames along a fire knife"},
        {"Fire_Star.plist",
         "ptc_star.png",
         0.12f,
         40,
         300,
         0.40f,
         0.15f,
         160,
         60,
         180,
         180,
         14,
         4,
         2,
         0xFFEB3B,
         1.0f,
         0xFF3D00,
         0.0f,
         0,
         -300,
         2,
         2,
         0,
         true,
         "fiery sparks of a fire knife bouncing"},
        {"Fire_Wall.plist",
         "ptc_flame.png",
         -1,
         160,
         200,
         0.60f,
         0.20f,
         70,
         30,
         90,
         15,
         34,
         10,
         10,
         0xFFCA28,
         1.0f,
         0xDD2C00,
         0.0f,
         0,
         30,
         10,
         240,
         0,
         true,
         "wall of flames along the left edge"},
        {"Frame.plist",
         "ptc_star.png",
         -1,
         30,
         45,
         0.35f,
         0.10f,
         50,
         25,
         90,
         50,
         10,
         3,
         2,
         0xFFF59D,
         1.0f,
         0xFF6D00,
         0.0f,
         0,
         -120,
         2,
         2,
         2,
         true,
         "sparks of a burning bomb fuse"},
        {"Huge_Peach.plist",
         "ptc_drop.png",
         0.25f,
         160,
         640,
         1.10f,
         0.30f,
         260,
         120,
         90,
         180,
         26,
         8,
         8,
         0xFFAB91,
         1.0f,
         0xFF7043,
         0.0f,
         0,
         -420,
         40,
         40,
         0,
         false,
         "big peach juice burst of the giant fruit"},
        {"Knife_Stars.plist",
         "ptc_star.png",
         0.10f,
         30,
         300,
         0.35f,
         0.10f,
         140,
         50,
         180,
         180,
         12,
         4,
         2,
         0xFFFFFF,
         1.0f,
         0x90CAF9,
         0.0f,
         0,
         -250,
         2,
         2,
         0,
         true,
         "white sparks of a knife bouncing off steel"},
        {"OverBow.plist",
         "ptc_smoke.png",
         0.40f,
         120,
         300,
         1.40f,
         0.40f,
         120,
         60,
         90,
         180,
         60,
         20,
         110,
         0x9E9E9E,
         0.9f,
         0x212121,
         0.0f,
         0,
         20,
         30,
         30,
         0,
         false,
         "smoke cloud of the second explosion burst"},
        {"OverBowFire.plist",
         "ptc_flame.png",
         0.30f,
         200,
         660,
         0.90f,
         0.30f,
         300,
         120,
         90,
         180,
         48,
         16,
         14,
         0xFFF176,
         1.0f,
         0xB71C1C,
         0.0f,
         0,
         -80,
         20,
         20,
         0,
         true,
         "fireball of an exploding bomb"},
        {"Point.plist",
         "ptc_dot.png",
         0.20f,
         50,
         250,
         0.80f,
         0.20f,
         120,
         50,
         90,
         180,
         14,
         5,
         4,
         0xFF1744,
         1.0f,
         0x880E4F,
         0.0f,
         0,
         -300,
         8,
         8,
         0,
         false,
         "pieces of a breaking heart"},
        {"Win_G.plist",
         "ptc_star.png",
         1.20f,
         120,
         100,
         2.00f,
         0.50f,
         200,
         80,
         270,
         60,
         16,
         6,
         8,
         0x69F0AE,
         1.0f,
         0x00C853,
         0.0f,
         0,
         -120,
         380,
         10,
         0,
         true,
         "green firework confetti from the top"},
        {"Win_Y.plist",
         "ptc_star.png",
         1.20f,
         120,
         100,
         2.00f,
         0.50f,
         220,
         80,
         270,
         60,
         16,
         6,
         8,
         0xFFFF8D,
         1.0f,
         0xFFAB00,
         0.0f,
         0,
         -120,
         380,
         10,
         0,
         true,
         "yellow firework confetti from the top"},
        {"Win_R.plist",
         "ptc_star.png",
         1.20f,
         120,
         100,
         2.00f,
         0.50f,
         180,
         80,
         270,
         60,
         16,
         6,
         8,
         0xFF8A80,
         1.0f,
         0xD50000,
         0.0f,
         0,
         -120,
         380,
         10,
         0,
         true,
         "red firework confetti from the top"},
    };
}

// Builds the table of skeletal animations, each with a single movement. The armature name repeats
// the stem of the file name, as in EXP/PEACH.ExportJson and PEACH, so rename both together. The
// EXP/ folder is part of the name and ends up below the output folder.
std::vector<ArmatureSpec> makeArmatures()
{
    // Only the gift wobble loops, because it has to go on for as long as the box waits; the burst
    // and the sparkle play through once. All three have 6 frames for lengths of 0.8, 1.2 and 0.9
    // seconds, so a longer duration alone makes the motion coarser, not smoother: 1.2 seconds
    // leaves about 0.2 for a frame.
    return {
        // file                           armature        movement  dur   loop   frames size motion what
        {"EXP/PEACH.ExportJson", "PEACH", "burst", 0.8f, false, 6, 220, Motion::PeachBurst,
         "giant peach swelling and bursting"},
        {"EXP/GiftAnimation.ExportJson", "GiftAnimation", "wobble", 1.2f, true, 6, 170, Motion::GiftWobble,
         "gift box wobbling, lid hopping"},
        {"EXP/PrizeFX.ExportJson", "PrizeFX", "sparkle", 0.9f, false, 6, 220, Motion::PrizeSparkle,
         "ring of sparkles opening the gift"},
    };
}

// Builds the table of sound effects. A row holds no samples, only a voice, a length in seconds and
// two numbers that shape the voice. Several events have a few variants, such as the three blades,
// four cuts and three splashes, which differ in pitch and length so that repeated sounds do not
// seem identical.
std::vector<SoundSpec> makeSounds()
{
    using V = Voice;
    // The second number depends on the voice, so it can't be carried over when a row changes
    // voice. For a whoosh, cut or juice sound it is a second frequency: ZS_blade_1 falls from 2600
    // to 900 and ZS_slide rises from 700 to 2400. For crackle, clang and boom it is a small factor
    // from 0 to 1, for arpeggio and descend a small whole number from 3 to 8, and for click and
    // chime it is 0. The four score chimes, 784, 880, 988 and 1047 Hz, climb the scale G, A, B, C,
    // so the result rows rise towards the total.
    return {
        // name                              voice         secs   pitch  pitch2  what
        {"ZS_blade_1.mp3", V::Whoosh, 0.22f, 2600, 900, "knife thrown: short high whoosh"},
        {"ZS_blade_2.mp3", V::Whoosh, 0.26f, 2000, 700, "knife thrown: whoosh, lower"},
        {"ZS_blade_3.mp3", V::Whoosh, 0.20f, 3200, 1200, "knife thrown: whoosh, higher"},
        {"ZS_slide.mp3", V::Whoosh, 0.40f, 700, 2400, "board sliding in: rising swoosh"},
        {"ZS_ThrowFruit.mp3", V::Whoosh, 0.35f, 500, 1400, "fruit tossed: soft low whoosh"},
        {"ZS_FireShoot.mp3", V::Crackle, 0.40f, 900, 0.6f, "fire knife thrown: crackling whoosh"},
        {"ZS_Fire.mp3", V::Crackle, 0.80f, 600, 0.9f, "fire fruit cut: roaring flames"},
        {"ZS_cutSound_1.mp3", V::Cut, 0.16f, 3000, 5200, "fruit cut: crisp slice"},
        {"ZS_cutSound_2.mp3", V::Cut, 0.18f, 2200, 4200, "fruit cut: slice, softer"},
        {"ZS_cutSound_3.mp3", V::Cut, 0.14f, 3800, 6400, "fruit cut: bright slice"},
        {"ZS_cutSound_4.mp3", V::Cut, 0.20f, 1800, 3600, "fruit cut: heavy slice"},
        {"ZS_juiceSound_1.mp3", V::Juice, 0.30f, 900, 300, "juice splash: wet squelch"},
        {"ZS_juiceSound_2.mp3", V::Juice, 0.34f, 700, 220, "juice splash: deeper squelch"},
        {"ZS_juiceSound_3.mp3", V::Juice, 0.26f, 1200, 420, "juice splash: light splat"},
        {"ZS_hitIron.mp3", V::Clang, 0.45f, 820, 0.0f, "knife bouncing off steel: clang"},
        {"ZS_Gangban.mp3", V::Clang, 0.90f, 310, 1.0f, "barricade moving: heavy steel plate"},
        {"ZS_HitCombo.mp3", V::Arpeggio, 0.45f, 880, 3, "combo: quick rising chime"},
        {"ZS_BombSomke.mp3", V::Fizz, 0.70f, 4000, 0, "bomb thrown: fizzing fuse"},
        {"ZS_Bomb.mp3", V::Boom, 1.40f, 55, 1.0f, "bomb explodes: big boom"},
        {"ZS_Zhadan-deflect.mp3", V::Clang, 0.30f, 1500, 0.0f, "bomb knocked away: metallic tink"},
        {"ZS_Zhadan-deflect-explode.mp3", V::Boom, 0.70f, 90, 0.5f, "deflected bomb bursts: small pop"},
        {"ZS_Net.mp3", V::Boing, 0.50f, 180, 520, "net fruit cut: springy net"},
        {"ZS_Smoke.mp3", V::Puff, 0.60f, 600, 0, "smoke fruit cut: soft puff"},
        {"ZS_EndFruitBow.mp3", V::Rise, 0.90f, 180, 900, "giant fruit swelling before it bursts"},
        {"ZS_gameready.mp3", V::Arpeggio, 0.70f, 523, 4, "level starts: ready fanfare"},
        {"ZS_mainBtn.mp3", V::Click, 0.12f, 660, 0, "main button click"},
        {"ZS_subBtn.mp3", V::Click, 0.09f, 990, 0, "small button click"},
        {"ZS_score_1.mp3", V::Chime, 0.35f, 784, 0, "result row: chime G"},
        {"ZS_score_2.mp3", V::Chime, 0.35f, 880, 0, "result row: chime A"},
        {"ZS_score_3.mp3", V::Chime, 0.35f, 988, 0, "result row: chime B"},
        {"ZS_score_4.mp3", V::Chime, 0.50f, 1047, 0, "total row: chime high C"},
        {"ZS_win.mp3", V::Arpeggio, 1.10f, 523, 6, "level won: bright fanfare"},
        {"ZS_Victory.mp3", V::Arpeggio, 1.60f, 392, 8, "every fifth level: long victory fanfare"},
        {"ZS_newRecord.mp3", V::Arpeggio, 1.00f, 659, 5, "new record: sparkling run"},
        {"Gift_Reward.mp3", V::Arpeggio, 0.80f, 784, 5, "gift opened: twinkle"},
        {"ZS_fail.mp3", V::Descend, 1.00f, 440, 4, "level lost: falling tones"},
        {"ZS_heartBreak.mp3", V::Crack, 0.60f, 300, 0, "a life lost: crack and low tone"},
    };
}

} // namespace

// Gives read access to the one shared picture table. The reference, and pointers to its rows, stay
// valid until the program's static objects are destroyed, because the vector is const and never
// rebuilt; callers may keep them without copying.
const std::vector<ImageSpec>& images()
{
    // A static inside the function is built on the first call and not at program start, so the
    // table is ready even if another static object asks for it during its own construction. The
    // language also makes this first call thread-safe. If building throws, the static counts as
    // not built and the next call tries again.
    static const std::vector<ImageSpec> v = makeImages();
    return v;
}

// Shares the fruit table, built on first use like the pictures. Its rows are what juiceParticle()
// takes, so going through this list and passing each row on gives the full set of splashes in a
// fixed order.
const std::vector<FruitSpec>& fruits()
{
    static const std::vector<FruitSpec> v = makeFruits();
    return v;
}

// Shares the font table. The rows hold only styling; the glyph shapes come from the font file that
// main loads before any writer runs.
const std::vector<FontSpec>& fonts()
{
    static const std::vector<FontSpec> v = makeFonts();
    return v;
}

// Shares the hand-tuned effects only. Code that needs every particle file has to walk this list
// and, in addition, call juiceParticle() for each row of fruits(), since those specs are made on
// request and never stored here.
const std::vector<ParticleSpec>& particles()
{
    static const std::vector<ParticleSpec> v = makeParticles();
    return v;
}

// Works out the splash of one fruit kind from its row in place of a hand-written entry. Two yes/no
// choices, smoke or liquid and giant or normal, pick the settings; colour, spread, file name and
// description come from the fruit. It returns a new value on each call, keeps no state and gives
// the same result for the same row. Example: the apple, 72 by 76, gets 60 drops at speed 170 in
// its juice colour, spread 14.4 by 15.2 about the centre.
ParticleSpec juiceParticle(const FruitSpec& f)
{
    // The bomb needs its own test because its flesh is Powder and not Smoke. Testing for Powder
    // would also catch the fire fruit, 103, which is meant to splash drops.
    const bool smoke = f.flesh == Flesh::Smoke || f.num == 105;
    // The limit lies between the widest ordinary fruit, the 90 wide watermelon, and the 180 wide
    // giant peach. A new fruit wider than 120 gets the giant settings without further notice.
    const bool giant = f.w > 120;
    // The braces zero the fields before they are set, so one added to the struct later starts from
    // zero or its default and not from a random value. Some lines below read fields set earlier
    // (speed, start size), so their order matters.
    ParticleSpec p{};
    p.name = f.juicePlist;
    p.texture = smoke ? "ptc_smoke.png" : "ptc_drop.png";
    p.duration = 0.15f;
    // Limit, rate and duration belong together: 400 x 0.15 = 60 and 800 x 0.15 = 120. A lower rate
    // would end the burst before the limit is reached, and a lower limit would hold back
    // particles.
    p.maxParticles = giant ? 120 : 60;
    p.rate = giant ? 800.0f : 400.0f; // all of them out within the duration
    p.life = smoke ? 0.9f : 0.6f;
    p.lifeVar = 0.2f;
    // Smoke is tested first, so a giant smoke kind would still drift at 60, although the particle
    // count above would double for it.
    p.speed = smoke ? 60.0f : (giant ? 240.0f : 170.0f);
    // Half the speed as spread keeps the slowest particle moving outwards: 170 gives 85 to 255,
    // and smoke 30 to 90. A spread larger than the speed would turn some of them backwards.
    p.speedVar = p.speed * 0.5f;
    p.angle = 90;
    // With 180 to either side of the base angle, particles leave in all directions, so the 90
    // above sets no visible direction; it starts to matter once this spread is narrowed.
    p.angleVar = 180;
    p.startSize = smoke ? 40.0f : (giant ? 22.0f : 16.0f);
    // As a share of the size, the spread can't reach zero or less: 16 varies by 5.6, from 10.4 to
    // 21.6.
    p.startSizeVar = p.startSize * 0.35f;
    // Smoke swells as it thins out, from 40 to 80, while drops shrink, from 16 to 6.4 or from 22
    // to 8.8 for the giant.
    p.endSize = smoke ? p.startSize * 2.0f : p.startSize * 0.4f;
    p.startColour = f.juice;
    p.startAlpha = smoke ? 0.85f : 1.0f;
    // Start and end share one colour, so the particle changes only in alpha and size during its
    // life.
    p.endColour = f.juice;
    p.endAlpha = 0.0f;
    p.gravityX = 0;
    // Positive is up: smoke rises gently, while drops are pulled down. Over a life of 0.6 seconds,
    // -450 takes 270 off the upward speed, more than the average drop starts with, so the splash
    // arcs over and falls.
    p.gravityY = smoke ? 30.0f : -450.0f;
    // The spread goes to both sides of the centre, so 0.2 of the size covers the middle 40 percent
    // of the fruit. For the giant peach that is 36 each way, which makes the juice come from the
    // whole flesh and not from one point.
    p.posVarX = static_cast<float>(f.w) * 0.2f;
    p.posVarY = static_cast<float>(f.h) * 0.2f;
    p.positionType = 0;
    p.additive = false;
    // The std::string around the choice is needed, since two plain character pointers can't be
    // joined with +. The apple gives "juice of the red apple with stem and leaf".
    p.what = std::string(smoke ? "smoke" : "juice") + " of the " + f.what;
    return p;
}

// Shares the animation table, under the same lifetime rule as the other lists: read it, keep
// references if useful, never change it.
const std::vector<ArmatureSpec>& armatures()
{
    static const std::vector<ArmatureSpec> v = makeArmatures();
    return v;
}

// Shares the sound table. Being const and built once, it can be read any number of times in one
// run and yields the same rows in the same order.
const std::vector<SoundSpec>& sounds()
{
    static const std::vector<SoundSpec> v = makeSounds();
    return v;
}

} // namespace zcg
