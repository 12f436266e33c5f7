// Session files: every event and the header survive the trip to the disk exactly (a
// replay that is off by one float bit is not the same game), and a damaged file is
// refused with a reason instead of replaying something else.
#include "desktop/Session.h"

#include "desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

namespace {

using desktop::InputEvent;
using desktop::InputType;
using desktop::test::TempFolder;
using desktop::test::WriteText;

const std::string kHeader = R"({"zestora_session":1,"version":"t","options":{},"settings_hex":null})";

TEST(Session, EveryEventAndTheHeaderComeBackExactly)
{
    TempFolder folder;
    const std::string path = folder.file("s.jsonl");
    desktop::SessionHeader header;
    header.version = "9.9";
    header.options = {{"video-ready", "no"}, {"video-seconds", "0.25"}};
    // Settings may hold any bytes: a stray high byte, a NUL.
    static constexpr char kSettings[] = "zestora-settings 1\nint\tMode1_Record\t120\n\xff\x00 end\n";
    // The length is passed because the bytes hold a NUL: a string built from the pointer alone
    // would end right after the 0xff. sizeof also counts the literal's closing NUL, hence the 1
    // taken off.
    header.settings = std::string(kSettings, sizeof kSettings - 1);

    // The order matters: the loader refuses frames that go back, and a return to the foreground in
    // a later frame than the one the game left in. Several events share a frame, so their order
    // within it is tested too. A value like 1.0f / 3.0f needs up to nine significant digits in the
    // text to read back as the same float.
    const std::vector<InputEvent> events{
        {0, InputType::View, 1600.0f, 960.0f},
        {3, InputType::TouchDown, 0.1f, 479.99997f}, // floats that print with many digits
        {3, InputType::TouchMove, 1.0f / 3.0f, 2.0e-7f},
        {4, InputType::TouchUp, 799.5f, 0.0f},
        {4, InputType::TouchCancel},
        {9, InputType::KeyDown, 0, 0, zen::KeyCode::Back},
        {9, InputType::KeyUp, 0, 0, zen::KeyCode::Enter},
        {12, InputType::Background},
        {12, InputType::Foreground},
    };
    {
        // The block ends the writer's life before the file is loaded, so the test reads what is
        // left on disk after the writer is gone.
        desktop::SessionWriter writer;
        const desktop::Result<> opened = writer.open(path, header);
        ASSERT_TRUE(opened) << desktop::MessageOf(opened);
        for (const InputEvent& event : events)
            writer.write(event);
        // Frame 40 lies well past the last event at frame 12, so the endFrame checked below can
        // only come from the end line. A later end is allowed here because the last event brought
        // the game back to the foreground.
        writer.finish(40);
    }

    const auto session = desktop::LoadSession(path);
    ASSERT_TRUE(session) << desktop::MessageOf(session);
    EXPECT_EQ(session->header.version, "9.9");
    EXPECT_EQ(session->header.options, header.options);
    EXPECT_EQ(session->header.settings, header.settings);
    EXPECT_EQ(session->events, events);
    EXPECT_EQ(session->endFrame, 40u);
    EXPECT_TRUE(session->complete);
}

TEST(Session, ARunThatDiedReplaysUpToItsLastEvent)
{
    TempFolder folder;
    WriteText(folder.file("s.jsonl"),
              kHeader +
                  "\n{\"frame\":5,\"type\":\"down\",\"x\":1,\"y\":2}\n"
                  "{\"frame\":8,\"type\":\"up\",\"x\":1,\"y\":2}\n");
    const auto session = desktop::LoadSession(folder.file("s.jsonl"));
    ASSERT_TRUE(session) << desktop::MessageOf(session);
    EXPECT_FALSE(session->complete);
    // With no end line, the frame of the last event stands in for the end: 8 here.
    EXPECT_EQ(session->endFrame, 8u);
    // A null settings_hex reads as no settings at all, which is kept apart from settings that are
    // present.
    EXPECT_FALSE(session->header.settings.has_value());
}

// A crash or a full disk stops the file anywhere: wherever it stops, the session reads
// as the whole lines before the cut.
TEST(Session, ALastLineCutAnywhereIsLeftOut)
{
    // Three events and then the end line, so a cut inside the last line still leaves all three
    // events.
    const std::vector<std::string> lines{R"({"frame":0,"type":"view","x":800.0,"y":480.0})",
                                         R"({"frame":5,"type":"down","x":1.5,"y":2.0})",
                                         R"({"frame":8,"type":"key_up","key":"back"})", R"({"frame":9,"type":"end"})"};
    std::string whole = kHeader + "\n";
    std::vector<std::size_t> lineStarts;
    for (const std::string& line : lines) {
        // The size before the line is added is the offset of its first byte. The first of these
        // marks where the header and its line end stop.
        lineStarts.push_back(whole.size());
        whole += line + "\n";
    }
    TempFolder folder;
    // cut is the number of bytes kept. It starts one byte into the first event line, so the header
    // is whole in every file tried.
    for (std::size_t cut = lineStarts.front() + 1; cut < whole.size(); ++cut) {
        // A newline just before the cut means the file ends with a whole line. A newline just
        // after it means only the line end is lost. Both are passed over, so what is left ends in
        // a broken line.
        if (whole[cut - 1] == '\n' || whole[cut] == '\n')
            continue; // not in the middle of a line
        WriteText(folder.file("s.jsonl"), whole.substr(0, cut));
        const auto session = desktop::LoadSession(folder.file("s.jsonl"));
        ASSERT_TRUE(session) << "cut at " << cut << ": " << desktop::MessageOf(session);
        // Counts the line ends that were kept, less the header's. A cut inside the key_up line
        // keeps three of them, which makes two events: the view and the down.
        const auto wholeLines = std::size_t(std::count(whole.begin(), whole.begin() + cut, '\n')) - 1;
        // This also holds for a cut inside the end line: part of an end line does not make the
        // session complete.
        EXPECT_FALSE(session->complete) << "cut at " << cut;
        EXPECT_EQ(session->events.size(), std::min<std::size_t>(wholeLines, 3)) << "cut at " << cut;
    }
}

// One row of the table: text is the whole file, name becomes part of the test's name, so it must
// be unique and made of letters and digits, and errorPart is a piece of the expected message.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* errorPart;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its reports.
// Without it, the report would show the raw bytes of the struct.
void PrintTo(const DamagedCase& row, std::ostream* out)
{
    *out << row.name;
}

class SessionDamaged : public ::testing::TestWithParam<DamagedCase> { };

TEST_P(SessionDamaged, IsRefusedWithAReason)
{
    TempFolder folder;
    WriteText(folder.file("s.jsonl"), GetParam().text);
    const auto session = desktop::LoadSession(folder.file("s.jsonl"));
    // An ASSERT, so that the test stops here if the file loads and failure() is not asked of a
    // good session.
    ASSERT_FALSE(session);
    EXPECT_NE(session.failure().message.find(GetParam().errorPart), std::string::npos) << session.failure().message;
}

// Some rows come in pairs that fail for different causes with one message: "zz" has an even length
// but no hex digits, while "abc" has good digits but an odd length. The 1e30 point is valid JSON
// and fits a float, so it takes a range check to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Files, SessionDamaged,
    ::testing::Values(
        DamagedCase{"Empty", "", "is empty"}, DamagedCase{"NotJson", "zestora\n", "line 1: not JSON"},
        // A broken line with its line end was written that way: damage, not a cut.
        DamagedCase{"BrokenLineInTheMiddle", kHeader + "\n{\"frame\":1,\"ty\n{\"frame\":2,\"type\":\"end\"}\n",
                    "line 2: not JSON"},
        DamagedCase{"BrokenLastLineWithItsEnd", kHeader + "\n{\"frame\":1,\"ty\n", "line 2: not JSON"},
        DamagedCase{"NoHeader", "{\"frame\":0,\"type\":\"end\"}\n", "no header line"},
        DamagedCase{"OtherFormat", "{\"zestora_session\":2}\n", "format 2"},
        DamagedCase{"OptionNotText", "{\"zestora_session\":1,\"options\":{\"a\":1}}\n", "'a' is not a string"},
        DamagedCase{"SettingsNotHex", "{\"zestora_session\":1,\"settings_hex\":\"zz\"}\n", "not hexadecimal"},
        DamagedCase{"OddHex", "{\"zestora_session\":1,\"settings_hex\":\"abc\"}\n", "not hexadecimal"},
        DamagedCase{"UnknownType", kHeader + "\n{\"frame\":1,\"type\":\"jump\"}\n",
                    "line 2: an event of unknown type 'jump'"},
        DamagedCase{"NoFrame", kHeader + "\n{\"type\":\"up\",\"x\":1,\"y\":1}\n", "without a frame"},
        DamagedCase{"NegativeFrame", kHeader + "\n{\"frame\":-1,\"type\":\"background\"}\n", "without a frame"},
        DamagedCase{"TouchWithoutPoint", kHeader + "\n{\"frame\":1,\"type\":\"down\",\"x\":1}\n",
                    "without a good x and y"},
        DamagedCase{"PointOutOfReach", kHeader + "\n{\"frame\":1,\"type\":\"move\",\"x\":1e30,\"y\":1}\n",
                    "good x and y"},
        DamagedCase{"UnknownKey", kHeader + "\n{\"frame\":1,\"type\":\"key_up\",\"key\":\"f13\"}\n", "known key"},
        DamagedCase{"FramesGoBack",
                    kHeader + "\n{\"frame\":5,\"type\":\"background\"}\n{\"frame\":4,\"type\":\"foreground\"}\n",
                    "frame 4 comes after frame 5"},
        DamagedCase{"EndBeforeLastEvent",
                    kHeader + "\n{\"frame\":5,\"type\":\"background\"}\n{\"frame\":2,\"type\":\"end\"}\n",
                    "frame 2 comes after frame 5"},
        // No frames pass in the background: a later frame there can never come.
        DamagedCase{"EndsLaterInTheBackground",
                    kHeader + "\n{\"frame\":5,\"type\":\"background\"}\n{\"frame\":9,\"type\":\"end\"}\n",
                    "line 3: the session ends at frame 9 while the game is in the background from frame 5"},
        DamagedCase{"ComesBackLaterThanItLeft",
                    kHeader +
                        "\n{\"frame\":5,\"type\":\"background\"}\n{\"frame\":5,\"type\":\"background\"}\n"
                        "{\"frame\":7,\"type\":\"foreground\"}\n",
                    "line 4: frame 7 while the game is in the background from frame 5"},
        DamagedCase{"LinesAfterEnd",
                    kHeader + "\n{\"frame\":2,\"type\":\"end\"}\n{\"frame\":3,\"type\":\"background\"}\n",
                    "after the end line"}),
    [](const auto& row) { return std::string(row.param.name); });

// A window closed while minimised: the run ends in the frame it went away in.
TEST(Session, ARunMayEndInTheBackgroundItWentToLast)
{
    TempFolder folder;
    // The first trip to the background ends in the frame it began, 5, so frames may run on to 8.
    // After the second trip, a view event and the end are accepted because they carry the same
    // frame 8.
    WriteText(folder.file("s.jsonl"),
              kHeader +
                  "\n{\"frame\":5,\"type\":\"background\"}\n"
                  "{\"frame\":5,\"type\":\"foreground\"}\n"
                  "{\"frame\":8,\"type\":\"background\"}\n"
                  "{\"frame\":8,\"type\":\"view\",\"x\":800,\"y\":480}\n"
                  "{\"frame\":8,\"type\":\"end\"}\n");
    const auto session = desktop::LoadSession(folder.file("s.jsonl"));
    ASSERT_TRUE(session) << desktop::MessageOf(session);
    EXPECT_EQ(session->endFrame, 8u);
}

TEST(Session, AMissingFileIsNamed)
{
    // The folder is missing as well as the file. The message must hold the whole path that was
    // asked for.
    const auto session = desktop::LoadSession("/nonexistent/zestora/s.jsonl");
    ASSERT_FALSE(session);
    EXPECT_NE(session.failure().message.find("/nonexistent/zestora/s.jsonl"), std::string::npos);
}

} // namespace

namespace {

// A line longer than any session writes is refused with its number, before it is
// parsed, wherever it stands; one of the longest allowed still reads. The long
// strings are a version, an event's type and a cut last line.
TEST(Session, ALineLongerThanAnySessionWritesIsRefusedWithItsNumber)
{
    const std::size_t limit = desktop::kMaxSessionLineBytes;
    // Makes a valid header line of exactly the given length, line end not counted, by filling the
    // version with 'v'. The fixed parts take 32 and 35 bytes, so a length below 67 would wrap the
    // unsigned subtraction round to a huge count.
    const auto header = [](std::size_t length) {
        const std::string start = R"({"zestora_session":1,"version":")";
        const std::string end = R"(","options":{},"settings_hex":null})";
        return start + std::string(length - start.size() - end.size(), 'v') + end;
    };
    const std::string end = "{\"frame\":2,\"type\":\"end\"}\n";
    // The filling alone reaches the limit, so the whole line is over it. Its type is unknown too,
    // so the expected message about length shows which check comes first.
    const std::string longType = "{\"frame\":1,\"type\":\"" + std::string(limit, 'x') + "\"}";
    struct Case {
        std::string text;
        const char* errorPart; // "" when it reads
    };
    // The first two rows stand on either side of the limit: exactly limit bytes read, one more
    // does not. In the last row the blank line is counted, which puts the long line at number 3. A
    // missing line end does not excuse an overlong line, though a shorter cut last line would just
    // be left out.
    const Case cases[] = {
        {header(limit) + "\n" + end, ""},
        {header(limit + 1) + "\n" + end, "line 1: longer than any session has"},
        {header(limit + 1), "line 1: longer than any session has"}, // cut short, no line end
        {kHeader + "\n" + longType + "\n" + end, "line 2: longer than any session has"},
        {kHeader + "\n\n" + longType, "line 3: longer than any session has"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        WriteText(folder.file("s.jsonl"), c.text);
        const auto session = desktop::LoadSession(folder.file("s.jsonl"));
        // The row that reads needs its own branch, since a search for an empty text succeeds in
        // any message.
        if (*c.errorPart == '\0') {
            EXPECT_TRUE(session) << desktop::MessageOf(session);
            continue;
        }
        ASSERT_FALSE(session) << c.errorPart;
        const std::string& message = session.failure().message;
        EXPECT_NE(message.find(c.errorPart), std::string::npos) << message.substr(0, 200);
        EXPECT_LT(message.size(), 400u) << "the line is not echoed";
    }
}

// A session the replay would refuse is not begun.
TEST(Session, AHeaderTooLongToReplayIsNotWritten)
{
    TempFolder folder;
    desktop::SessionHeader header;
    // Settings are stored as two hex digits per byte, so half the limit plus one byte is enough to
    // pass it. With a limit of 100, 51 bytes would give 102 digits before the rest of the header
    // is added.
    header.settings = std::string(desktop::kMaxSessionLineBytes / 2 + 1, 's');
    desktop::SessionWriter writer;
    const desktop::Result<> opened = writer.open(folder.file("s.jsonl"), header);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.failure().message.find("too large"), std::string::npos);
    // The refusal must leave nothing at the path, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("s.jsonl")));
}

// What a session says of itself reaches the terminal with its control bytes shown,
// not obeyed, and cut short when long.
TEST(Session, ControlBytesFromTheFileAreShownEscaped)
{
    struct Case {
        std::string text;
        const char* errorPart;
    };
    // The doubled backslashes put JSON escapes in the file, so the real control bytes appear only
    // once the line is parsed. The message must turn them back into visible text such as \x1b. The
    // last row's type has 5000 letters, of which the message may quote only the start.
    const Case cases[] = {
        {kHeader + "\n{\"frame\":1,\"type\":\"\\u001b[31mred\\u0000\"}\n", "unknown type '\\x1b[31mred\\x00'"},
        {"{\"zestora_session\":1,\"options\":{\"a\\u0007\":1}}\n", "option 'a\\x07' is not a string"},
        {kHeader + "\n{\"frame\":1,\"type\":\"" + std::string(5000, 'j') + "\"}\n", "'jjjjjjjj"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        WriteText(folder.file("s.jsonl"), c.text);
        const auto session = desktop::LoadSession(folder.file("s.jsonl"));
        ASSERT_FALSE(session);
        const std::string& message = session.failure().message;
        EXPECT_NE(message.find(c.errorPart), std::string::npos) << message.substr(0, 300);
        EXPECT_EQ(message.find('\x1b'), std::string::npos);
        // The search is for one character, and std::string keeps its own length, so a NUL in the
        // middle of the message would be found.
        EXPECT_EQ(message.find('\0'), std::string::npos);
        EXPECT_LT(message.size(), 400u);
    }
    // The session's options pass through the same.
    desktop::Options options;
    // Here the option's name holds the escape byte. The call further down has a plain name and the
    // escape in its value, so both quoted places are covered.
    const desktop::Result<> applied = desktop::ApplyRecordedOptions(options, {{"x\x1b[2J", "1"}});
    ASSERT_FALSE(applied);
    EXPECT_NE(applied.failure().message.find("'x\\x1b[2J'"), std::string::npos) << applied.failure().message;
    const desktop::Result<> value = desktop::ApplyRecordedOptions(options, {{"video-end", "\x1b[2J"}});
    ASSERT_FALSE(value);
    EXPECT_NE(value.failure().message.find("'\\x1b[2J'"), std::string::npos) << value.failure().message;
}

} // namespace
