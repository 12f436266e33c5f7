// The content generator as the build runs it: the same bytes on every run, a
// failure exit when it cannot do its work, and content that matches what the game
// loads (the catalogue's pictures are frames of the play atlas, fonts carry the
// characters the game prints, animations name frames their frame lists hold, and
// every asset name the game uses is there).
#ifdef ZESTORA_CONTENTGEN

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Wraps a string in single quotes for the shell, where everything but the single quote is literal.
// An inner quote closes the string, adds an escaped quote and opens it again, so a'b becomes
// 'a'\''b'.
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Exit status of the generator run with the given arguments (already quoted).
int runGenerator(const std::string& args)
{
    // The program path is quoted here but args goes to the shell as it is, so callers quote each
    // path they put in it. Both output streams are discarded, which leaves the exit status as the
    // only thing a test can judge.
    const std::string cmd = quoted(ZESTORA_CONTENTGEN) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // A generator that was ended by a signal gives -1, which matches none of the statuses the
    // tests expect, so a crash cannot pass for a reported failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than an error; pngSize turns that into a zero size and the sound checks reject it by length.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only builds a path and creates nothing. The process id keeps parallel test processes apart,
// while the same name within one process gives the same path again, which the failure test uses to
// look for a folder after its runs.
fs::path scratch(const std::string& name)
{
    return fs::temp_directory_path() / ("zestora-contentgen-" + std::to_string(::getpid()) + "-" + name);
}

// Reads a whole tree into memory, keyed by the path relative to root with forward slashes, so
// trees in different places can be compared key by key. Folders themselves leave no entry.
std::map<std::string, std::string> allFiles(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = readFile(e.path());
    return files;
}

// ---- property lists ----

const TiXmlElement* plistRoot(TiXmlDocument& doc, const fs::path& p)
{
    // The returned element belongs to doc, so the caller must keep doc alive while using it or
    // anything reached from it. A file that does not load and one without a plist element both
    // give null, which dictEntries accepts as an empty dict.
    if (!doc.LoadFile(p.string().c_str()))
        return nullptr;
    const TiXmlElement* plist = doc.FirstChildElement("plist");
    return plist ? plist->FirstChildElement() : nullptr;
}

// The values of a dict by key, in document order.
std::map<std::string, const TiXmlElement*> dictEntries(const TiXmlElement* dict)
{
    std::map<std::string, const TiXmlElement*> out;
    // A plist dict is a flat run of key and value elements, so the value is the element right
    // after its key, and the step to the next key skips over it. Iterating the result goes by
    // sorted key; a repeated key keeps its last value.
    for (const TiXmlElement* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key"))
        out[k->GetText() ? k->GetText() : ""] = k->NextSiblingElement();
    return out;
}

// A rectangle in texture pixels, used for atlas frames and font characters alike. It covers x up
// to but not including x + w, so two that share an edge do not overlap.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Frame name -> rectangle, and the texture's declared size, of an atlas plist.
struct Atlas {
    std::map<std::string, Rect> frames;
    // Taken as written in the plist; the atlas test resolves it against the plist's own folder.
    std::string texture;
    int width = 0, height = 0;
};

// Copies everything it needs into the Atlas, since the parsed document is gone on return. A
// missing or incomplete plist gives an Atlas without frames instead of failing, so callers notice
// it when a frame they look up is absent.
Atlas readAtlas(const fs::path& p)
{
    Atlas a;
    TiXmlDocument doc;
    const auto top = dictEntries(plistRoot(doc, p));
    if (!top.count("frames") || !top.count("metadata"))
        return a;
    for (const auto& [name, frame] : dictEntries(top.at("frames"))) {
        const auto fields = dictEntries(frame);
        Rect r;
        // For example "{{2,4},{60,58}}" gives x 2, y 4, w 60 and h 58. A frame without this field
        // keeps the zero rectangle, which the atlas test rejects for having no width.
        if (fields.count("frame"))
            std::sscanf(fields.at("frame")->GetText(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
        a.frames[name] = r;
    }
    const auto meta = dictEntries(top.at("metadata"));
    if (meta.count("textureFileName"))
        a.texture = meta.at("textureFileName")->GetText();
    // This is the size the plist claims, such as "{512,256}"; the atlas test compares it with the
    // size in the PNG itself.
    if (meta.count("size"))
        std::sscanf(meta.at("size")->GetText(), "{%d,%d}", &a.width, &a.height);
    return a;
}

// Width and height from a PNG's header; 0 when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& p)
{
    const std::string b = readFile(p);
    // The size fields end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then width and height at 4 each. The comparison starts at byte 1 because the signature's
    // first byte is not a letter.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // PNG stores numbers with the high byte first. The casts to unsigned char matter where char is
    // signed, as a byte above 127 would otherwise spread its sign over the higher bits. Bytes 0,
    // 0, 1, 44 give 256 + 44 = 300.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
            (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    return {be32(16), be32(20)};
}

// The content the build drew (each test runs in a process of its own, so drawing it
// anew per suite would draw it once per test).
class GeneratedContent : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and shares the play atlas through static
    // members. It makes no check itself: without the plist the atlas is simply empty, and SetUp
    // then stops each test with a clear message.
    static void SetUpTestSuite()
    {
        s_Dir = ZESTORA_CONTENT_DIR;
        s_Fruits = readAtlas(s_Dir / "FruitSource.plist");
    }

    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on the
    // plist being there.
    void SetUp() override { ASSERT_TRUE(fs::exists(s_Dir / "FruitSource.plist")) << "the build drew no content"; }

    // Static because googletest makes a new fixture object for each test, while the suite's setup
    // runs without one.
    static fs::path s_Dir;
    static Atlas s_Fruits;
};

fs::path GeneratedContent::s_Dir;
Atlas GeneratedContent::s_Fruits;

// ---- determinism and failures ----

// A fresh run against the build's own run of the same generator.
TEST(ContentGenerator, TwoRunsWriteTheSameBytes)
{
    const fs::path fresh = scratch("run-again");
    // A folder left by an earlier process with the same id would add its old files to the
    // comparison.
    fs::remove_all(fresh);
    ASSERT_EQ(runGenerator("--out " + quoted(fresh.string())), 0);
    // Both trees are held in memory from here on, so the fresh folder can be deleted before the
    // checks, and a failed assertion among them leaves nothing behind.
    const auto first = allFiles(fresh), built = allFiles(ZESTORA_CONTENT_DIR);
    fs::remove_all(fresh);
    ASSERT_GT(first.size(), 150u);
    // The names come from the fresh run and are looked up in the build's folder. The lookup is
    // asserted because at() below would throw for a missing name.
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(built.count(name)) << name << " written only once";
        EXPECT_FALSE(bytes.empty()) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // binary content of both files.
        EXPECT_TRUE(bytes == built.at(name)) << name << " differs between runs";
    }
}

// One command line that must fail: what describes it in the failure message, args is already
// quoted for the shell, and status is the exact exit status expected.
struct BadRun {
    const char* what;
    std::string args;
    int status;
};

// Two kinds of failure are told apart: status 2 for a command line the generator does not accept,
// status 1 for one it accepts but cannot carry out.
TEST(ContentGenerator, ReportsFailuresByItsExitStatus)
{
    const fs::path blocker = scratch("a-file");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // generator runs. A regular file in the path makes creating a folder below it fail whatever
    // the user's permissions are.
    std::ofstream(blocker) << "not a folder";
    const BadRun cases[] = {
        {"no arguments", "", 2},
        {"--out without a folder", "--out", 2},
        {"an unknown option", "--colour red --out " + quoted(scratch("unused").string()), 2},
        {"both --out and --sheet", "--out " + quoted(scratch("unused").string()) + " --sheet x", 2},
        {"a font that is missing", "--out " + quoted(scratch("unused").string()) + " --font /no/such/font.ttf", 1},
        {"an output folder under a file", "--out " + quoted((blocker / "content").string()), 1},
    };
    for (const BadRun& c : cases)
        EXPECT_EQ(runGenerator(c.args), c.status) << c.what;
    fs::remove(blocker);
    // Three of the cases name this folder as their output, and none may leave it behind, including
    // the missing font, where the command line itself is well formed.
    EXPECT_FALSE(fs::exists(scratch("unused")));
}

// ---- the catalogue and the play atlas ----

TEST_F(GeneratedContent, EveryCatalogueFruitIsDrawnInThePlayAtlas)
{
    TiXmlDocument doc;
    // The catalogue comes from the assets folder and the atlas from the generated content, so this
    // test ties the hand-kept data to what the generator draws.
    ASSERT_TRUE(doc.LoadFile((fs::path(ZESTORA_ASSETS_DIR) / "FruitsData.xml").string().c_str()));
    const TiXmlElement* root = doc.FirstChildElement();
    ASSERT_NE(root, nullptr);
    std::set<int> kinds;
    for (const TiXmlElement* f = root->FirstChildElement("Fruit"); f; f = f->NextSiblingElement("Fruit")) {
        const int num = std::atoi(f->Attribute("Num"));
        SCOPED_TRACE("kind " + std::to_string(num));
        // The second member of insert's result is false when the number was already in the set,
        // which is how a repeated kind shows.
        EXPECT_TRUE(kinds.insert(num).second) << "repeated kind";
        const TiXmlElement* cut = f->FirstChildElement("CutPic");
        ASSERT_NE(cut, nullptr);
        const std::string pic = f->Attribute("Pic");
        const std::string left = cut->FirstChildElement("LeftCut")->Attribute("value");
        const std::string right = cut->FirstChildElement("RightCut")->Attribute("value");
        const std::string juice = cut->FirstChildElement("JuicePlist")->Attribute("value");
        // The limit counts the whole name with its ending: 31 characters pass, 32 do not.
        for (const std::string& name : {pic, left, right, juice})
            EXPECT_LE(name.size(), 31u) << name << " is cut short by the catalogue";
        // Asserted rather than expected, because the rectangles are fetched with at() further
        // down, which throws for an unknown name.
        ASSERT_TRUE(s_Fruits.frames.count(pic)) << pic;
        ASSERT_TRUE(s_Fruits.frames.count(left)) << left;
        ASSERT_TRUE(s_Fruits.frames.count(right)) << right;
        // The juice effect is a file of its own in the content folder, unlike the three pictures,
        // which are frames of the atlas.
        EXPECT_TRUE(fs::exists(s_Dir / juice)) << juice;
        const Rect whole = s_Fruits.frames.at(pic), l = s_Fruits.frames.at(left), r = s_Fruits.frames.at(right);
        // The halves are placed half their width either side of the cut.
        EXPECT_EQ(l.w * 2, whole.w);
        // Doubling the half instead of halving the whole also rules out odd widths: 120 needs
        // halves of 60, while 121 can match no half.
        EXPECT_EQ(r.w * 2, whole.w);
        EXPECT_EQ(l.h, whole.h);
        EXPECT_EQ(r.h, whole.h);
        // The hit radius should be about half the picture's width. For a picture 120 wide the half
        // is 60, so a Size from 56 to 64 passes.
        EXPECT_NEAR(std::atoi(f->Attribute("Size")), whole.w / 2, 4) << "hit radius against picture width";
        EXPECT_GE(std::atoi(f->Attribute("Score")), 0);
    }
    // Together with 1 to 14 from the loop this makes 21 kinds; 104 is not among them. The check
    // goes one way: the catalogue may hold further kinds.
    std::set<int> wanted = {101, 102, 103, 105, 106, 107, 108};
    for (int k = 1; k <= 14; ++k)
        wanted.insert(k);
    for (int k : wanted)
        EXPECT_TRUE(kinds.count(k)) << "the game throws kind " << k;
}

TEST_F(GeneratedContent, AtlasFramesLieInsideTheirTextures)
{
    const fs::path atlases[] = {"FruitSource.plist", "LOGO.plist", "EXP/PEACH0.plist", "EXP/GiftAnimation0.plist",
                                "EXP/PrizeFX0.plist"};
    for (const fs::path& name : atlases) {
        SCOPED_TRACE(name.string());
        const Atlas a = readAtlas(s_Dir / name);
        ASSERT_FALSE(a.frames.empty());
        // The texture is looked for beside its plist, so the atlases under EXP find theirs in EXP.
        // A missing picture gives 0 by 0, which fails the size checks and then the bounds of every
        // frame.
        const auto [w, h] = pngSize(s_Dir / name.parent_path() / a.texture);
        EXPECT_EQ(w, a.width);
        EXPECT_EQ(h, a.height);
        // Copied from the map into a vector so that frames can be indexed, which lets the inner
        // loop start at i + 1 and compare each pair once.
        std::vector<std::pair<std::string, Rect>> placed(a.frames.begin(), a.frames.end());
        for (size_t i = 0; i < placed.size(); ++i) {
            const Rect r = placed[i].second;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h)
                << placed[i].first;
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Rect o = placed[j].second;
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. A frame at x 0 and 10 wide is apart from one at x 10, but from one
                // at x 9 only if their rows do not meet.
                const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
                EXPECT_TRUE(apart) << placed[i].first << " overlaps " << placed[j].first;
            }
        }
    }
}

// ---- names the game asks for ----

TEST_F(GeneratedContent, EveryNameTheGameUsesIsThere)
{
    // These must be frames of the play atlas, while the files list below asks for separate
    // pictures. Some names, such as heart.png and circle.png, stand in both lists and must exist
    // in both forms.
    const char* frames[] = {"feidao1.png",
                            "fireknife1.png",
                            "Hand.png",
                            "Net.png",
                            "Cicle_Red.png",
                            "ui_text_bombdeflection.png",
                            "deflection_bomb.png",
                            "ui_barracade_floor.png",
                            "ui_barracade_pillar.png",
                            "Gift_light.png",
                            "heart.png",
                            "TARGET_Board.png",
                            "SoundOff_1.png",
                            "MusicOff_1.png",
                            "circle.png"};
    for (const char* f : frames)
        EXPECT_TRUE(s_Fruits.frames.count(f)) << f;
    // One picture for each score from 10 to 60, 51 in all, with names such as Score-10.png.
    for (int points = 10; points <= 60; ++points)
        EXPECT_TRUE(s_Fruits.frames.count("Score-" + std::to_string(points) + ".png")) << points;
    const Atlas logo = readAtlas(s_Dir / "LOGO.plist");
    EXPECT_TRUE(logo.frames.count("enter_bg.png"));
    EXPECT_TRUE(logo.frames.count("LogoPic.png"));

    const char* files[] = {"changjing.png",
                           "suspend.png",
                           "suspend01.png",
                           "bg_net.png",
                           "bg_black.png",
                           "BaiSeBg.png",
                           "warn.png",
                           "ui_zi_13.png",
                           "ui_5.png",
                           "ui_051.png",
                           "ui_041.png",
                           "ui_1.png",
                           "best.png",
                           "ui_zi_12.png",
                           "ui_zi_gq.png",
                           "ui_bon.png",
                           "ui_tim.png",
                           "ui_box_guankashow_frame.png",
                           "ui_life_1.png",
                           "ui_life_2.png",
                           "ui_life_3.png",
                           "ui_life_4.png",
                           "go1.png",
                           "go2.png",
                           "Gift_blankArea.png",
                           "Gift_light.png",
                           "Gift_1.png",
                           "Gift_2.png",
                           "Gift_3.png",
                           "Gift_4.png",
                           "Gift_5.png",
                           "Gift_6.png",
                           "heart.png",
                           "TARGET_Board.png",
                           "ui_zi_19.png",
                           "ui_zi_11.png",
                           "ui_zi_4.png",
                           "PAUSE_Board.png",
                           "ui_zi_zt.png",
                           "Pause_ui_an1.png",
                           "Pause_ui_an2.png",
                           "Pause_ui_an3.png",
                           "Pause_ui_an4.png",
                           "ui_an7.png",
                           "ui_an8.png",
                           "SoundOn_1.png",
                           "MusicOn_1.png",
                           "SoundOff_1.png",
                           "MusicOff_1.png",
                           "ui_zi_gwc.png",
                           "ui_zi_csb2.png",
                           "ui_zi_fr.png",
                           "ui_zi_gsb.png",
                           "ui_an9.png",
                           "ui_an10.png",
                           "ui_an1.png",
                           "ui_an2.png",
                           "ui_an3.png",
                           "ui_an4.png",
                           "ui_an5.png",
                           "ui_an6.png",
                           "ui_an15.png",
                           "ui_an16.png",
                           "circle.png",
                           "ui_zi_1.png",
                           "ui_zi_2.png",
                           "ui_zi_3.png",
                           "ui_bon_com.png",
                           "Complete_top.png",
                           "Complete_total.png",
                           "Complete_thebest.png",
                           "ui_zi_8.png",
                           "ui_zi_18.png",
                           "new1.png",
                           "ui-1.png",
                           "ui-2.png",
                           "ui-2-2.png",
                           "ui_jy1.png",
                           "ui_jy2.png",
                           "ui_tb_8.png",
                           "ui_tb_2.png",
                           "ui_tb_9.png",
                           "ui_tb_3.png",
                           "like.png",
                           "fengxiang.png",
                           "DeleteAccount/DeleteAccount_1.png",
                           "DeleteAccount/DeleteAccount_0.png",
                           "mode_bg.png",
                           "ui_xg1.png",
                           "ui_xg2.png",
                           "ui_tb_12.png",
                           "ui_tb_11.png",
                           "DeleteAccount/DeleteAccount_Boad.png",
                           "FB_CloseBtn_1.png",
                           "FB_CloseBtn_2.png",
                           "DeleteAccount/Delete_Btn0.png",
                           "DeleteAccount/DeleteCancel_Btn0.png",
                           "DeleteAccount/DeleteCancel_Btn1.png"};
    // A width of 0 stands for a missing file as well as for one that is no PNG, so this one check
    // covers both.
    for (const char* f : files)
        EXPECT_GT(pngSize(s_Dir / f).first, 0) << f;

    const char* particles[] = {"Fire.plist",        "Fire_Knife.plist", "Fire_Star.plist",   "Fire_Wall.plist",
                               "Frame.plist",       "Huge_Peach.plist", "Knife_Stars.plist", "OverBow.plist",
                               "OverBowFire.plist", "Point.plist",      "Win_G.plist",       "Win_Y.plist",
                               "Win_R.plist"};
    for (const char* f : particles) {
        TiXmlDocument doc;
        // The keys point into doc, which is why each particle file gets its own document that
        // lives for the whole pass of the loop.
        const auto keys = dictEntries(plistRoot(doc, s_Dir / f));
        for (const char* required : {"texture", "duration", "maxParticles", "emissionRate", "life"})
            EXPECT_TRUE(keys.count(required)) << f << " lacks " << required;
        // A missing texture key was already reported above without ending the test; the guard
        // keeps at() from throwing, so the remaining files are still checked.
        if (keys.count("texture")) {
            EXPECT_GT(pngSize(s_Dir / keys.at("texture")->GetText()).first, 0) << f;
        }
    }

    const char* sounds[] = {"ZS_blade_1.mp3",
                            "ZS_blade_2.mp3",
                            "ZS_blade_3.mp3",
                            "ZS_FireShoot.mp3",
                            "ZS_hitIron.mp3",
                            "ZS_HitCombo.mp3",
                            "ZS_ThrowFruit.mp3",
                            "ZS_BombSomke.mp3",
                            "ZS_cutSound_1.mp3",
                            "ZS_cutSound_2.mp3",
                            "ZS_cutSound_3.mp3",
                            "ZS_cutSound_4.mp3",
                            "ZS_juiceSound_1.mp3",
                            "ZS_juiceSound_2.mp3",
                            "ZS_juiceSound_3.mp3",
                            "ZS_Gangban.mp3",
                            "ZS_bgm_1.mp3",
                            "ZS_mainBtn.mp3",
                            "ZS_subBtn.mp3",
                            "ZS_gameready.mp3",
                            "ZS_Bomb.mp3",
                            "ZS_Zhadan-deflect.mp3",
                            "ZS_Zhadan-deflect-explode.mp3",
                            "ZS_Net.mp3",
                            "ZS_Fire.mp3",
                            "ZS_EndFruitBow.mp3",
                            "ZS_Smoke.mp3",
                            "ZS_score_1.mp3",
                            "ZS_score_2.mp3",
                            "ZS_score_3.mp3",
                            "ZS_score_4.mp3",
                            "ZS_slide.mp3",
                            "Gift_Reward.mp3",
                            "ZS_heartBreak.mp3",
                            "ZS_win.mp3",
                            "ZS_fail.mp3",
                            "ZS_Victory.mp3",
                            "ZS_newRecord.mp3"};
    std::set<std::string> distinct;
    for (const char* s : sounds) {
        const std::string wav = readFile(s_Dir / s);
        // A plain PCM WAV header takes 44 bytes, so a longer file has some sample data. It is
        // asserted because the comparisons below read at fixed offsets.
        ASSERT_GT(wav.size(), 44u) << s;
        // The content is checked as WAV although the names end in .mp3: RIFF at byte 0 and WAVE at
        // byte 8.
        EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0) << s;
        EXPECT_EQ(wav.compare(8, 4, "WAVE"), 0) << s;
        // A sample at full scale means the synthesis ran away (an unstable filter).
        int peak = 0;
        // Samples are 16-bit, low byte first, and start after the header; an odd last byte is
        // skipped. Bytes 0x18 0xFC make 0xFC18, which is -1000 as a signed value, so its size
        // counts as 1000.
        for (size_t i = 44; i + 1 < wav.size(); i += 2)
            peak = std::max(peak,
                            std::abs(static_cast<int>(static_cast<int16_t>(
                                static_cast<unsigned char>(wav[i]) | (static_cast<unsigned char>(wav[i + 1]) << 8)))));
        EXPECT_GT(peak, 3000) << s << " is nearly silent";
        // Full scale fails in both directions, as the lowest sample, -32768, gives a peak of
        // 32768.
        EXPECT_LT(peak, 32767) << s << " clips";
        distinct.insert(wav);
    }
    // The set holds whole file contents, so two names with identical bytes make it smaller than
    // the list.
    EXPECT_EQ(distinct.size(), std::size(sounds)) << "two sounds are the same";
    // The menu music lasts about eight seconds of 16-bit mono at 22050 Hz.
    EXPECT_NEAR(static_cast<double>(fs::file_size(s_Dir / "ZS_bgm_1.mp3") - 44) / (2 * 22050), 8.0, 0.1);
}

TEST_F(GeneratedContent, FontsCarryTheCharactersTheGamePrints)
{
    const char* fonts[] = {"Num.fnt", "sz1.fnt", "sz2.fnt", "sz3.fnt", "sz4.fnt", "sz_cop.fnt", "sz_over.fnt"};
    const std::string printed = "0123456789%+-x/:";
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        std::istringstream in(readFile(s_Dir / name));
        std::string line, page;
        int scaleW = 0, scaleH = 0;
        std::map<int, Rect> chars;
        while (std::getline(in, line)) {
            // rfind with position 0 tests only the start of the line. The space in each prefix
            // matters: without it, "char" would also match the "chars count=" line of the format.
            if (line.rfind("common ", 0) == 0) {
                std::sscanf(line.c_str() + line.find("scaleW="), "scaleW=%d scaleH=%d", &scaleW, &scaleH);
            } else if (line.rfind("page ", 0) == 0) {
                // The 6 is the length of file=" with its quote, so q is where the name starts, and
                // the name runs to the next quote: file="sz1.png" gives sz1.png.
                const size_t q = line.find("file=\"") + 6;
                page = line.substr(q, line.find('"', q) - q);
            } else if (line.rfind("char ", 0) == 0) {
                int id = 0;
                Rect r;
                // A space in the format matches any run of spaces, so padded columns parse too.
                // The fields must come in this order; at the first mismatch the rest stay 0 and
                // the size check below fails.
                std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &r.x, &r.y, &r.w, &r.h);
                chars[id] = r;
            }
        }
        const auto [w, h] = pngSize(s_Dir / page);
        EXPECT_EQ(w, scaleW);
        EXPECT_EQ(h, scaleH);
        for (char c : printed) {
            // The characters are all ASCII, so the char converts directly to the id used as key.
            // The assertion comes before at(), which would throw for a missing one.
            ASSERT_TRUE(chars.count(c)) << "missing '" << c << "'";
            const Rect r = chars.at(c);
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h) << "'" << c << "'";
        }
    }
}

TEST_F(GeneratedContent, AnimationsNameFramesOfTheirFrameLists)
{
    const std::pair<const char*, const char*> animations[] = {{"EXP/PEACH.ExportJson", "PEACH"},
                                                              {"EXP/GiftAnimation.ExportJson", "GiftAnimation"},
                                                              {"EXP/PrizeFX.ExportJson", "PrizeFX"}};
    for (const auto& [file, armature] : animations) {
        SCOPED_TRACE(file);
        // A missing file reads as an empty string, which parse rejects with an exception, and
        // googletest reports that as a failure of this test.
        const nlohmann::json j = nlohmann::json::parse(readFile(s_Dir / file));
        EXPECT_EQ(j.at("format"), "zestora-armature");
        // The armature's name also leads to its frame list: PEACH belongs with EXP/PEACH0.plist.
        // If that list cannot be read the atlas is empty and each frame name below fails.
        const Atlas frames = readAtlas(s_Dir / (std::string("EXP/") + armature + "0.plist"));
        ASSERT_EQ(j.at("armatures").size(), 1u);
        EXPECT_EQ(j.at("armatures")[0].at("name"), armature);
        const auto& movements = j.at("armatures")[0].at("movements");
        ASSERT_FALSE(movements.empty()) << "the game plays movement 0";
        for (const auto& m : movements) {
            EXPECT_GT(m.at("duration").get<double>(), 0.0);
            ASSERT_FALSE(m.at("frames").empty());
            for (const auto& f : m.at("frames"))
                EXPECT_TRUE(frames.frames.count(f.get<std::string>())) << f;
        }
    }
}

// ---- the formation list ----

TEST(FormationList, FormationsFitTheFieldAndEaseIn)
{
    TiXmlDocument doc;
    // The list is read from the assets folder, so this test needs no generated content and does
    // without the fixture. The entries point into doc, which has to outlive the loop over them.
    const auto root = dictEntries(plistRoot(doc, fs::path(ZESTORA_ASSETS_DIR) / "ClearAllList.plist"));
    ASSERT_TRUE(root.count("PositionList"));
    std::vector<std::string> formations;
    for (const TiXmlElement* s = root.at("PositionList")->FirstChildElement(); s; s = s->NextSiblingElement()) {
        EXPECT_STREQ(s->Value(), "string");
        formations.push_back(s->GetText() ? s->GetText() : "");
    }
    ASSERT_GE(formations.size(), 20u) << "levels pick among the first twenty";
    for (size_t i = 0; i < formations.size(); ++i) {
        SCOPED_TRACE("formation " + std::to_string(i));
        // A formation is a flat list of x, y and code. "300,200,1,400,300,2" gives six numbers and
        // so two places, the second of them a bomb.
        std::vector<int> v;
        std::stringstream in(formations[i]);
        for (std::string piece; std::getline(in, piece, ',');)
            v.push_back(std::atoi(piece.c_str()));
        // The loops below read g + 1 and g + 2 without checking, so a length that is not a
        // multiple of three has to end the test here.
        ASSERT_EQ(v.size() % 3, 0u);
        // Bombs count as fruits here. An empty string gives 0, which the lower limit rejects.
        const size_t fruits = v.size() / 3;
        EXPECT_GE(fruits, 5u);
        EXPECT_LE(fruits, 9u);
        int bombs = 0;
        for (size_t g = 0; g < v.size(); g += 3) {
            const int x = v[g], y = v[g + 1], code = v[g + 2];
            EXPECT_TRUE(code == 1 || code == 2) << code;
            bombs += code == 2;
            EXPECT_TRUE(x >= 160 && x <= 760 && y >= 80 && y <= 430) << x << "," << y;
            // The launcher is taken to be at (100, 240), and the field's left edge at 160 is
            // closer than the limit: (160, 300) is about 85 away and fails, (160, 344) is just
            // over 120 and passes.
            EXPECT_GE(std::hypot(x - 100, y - 240), 120.0) << "too near the launcher: " << x << "," << y;
            // Starting at g + 3 compares each pair once. Offsets of 45 and 60 give a distance of
            // exactly 75, which still passes.
            for (size_t o = g + 3; o < v.size(); o += 3)
                EXPECT_GE(std::hypot(x - v[o], y - v[o + 1]), 75.0) << "fruits overlap at " << x << "," << y;
        }
        EXPECT_LE(bombs, 2);
        // The index counts from 0, so this covers the first three formations, which are held to no
        // bombs instead of the limit of two.
        if (i <= 2) {
            EXPECT_EQ(bombs, 0) << "the first levels' formations have no bombs";
        }
    }
}

} // namespace

#endif // ZESTORA_CONTENTGEN
