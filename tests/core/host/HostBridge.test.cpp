// The host bridge: each typed operation's name, signature and arguments, the answers
// of skipped calls, and the host callback's rules.
#include "core/host/HostBridge.h"

#include "core/CoreTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Call = RecordingHost::Call;

// One row drives three tests: the call reaching the host, the call with the operation removed, and
// the call with no host at all.
struct OperationCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the operation's name in a
    // failure, instead of the raw bytes of the row.
    friend void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }
    const char* signature;
    std::function<int()> invoke; // the typed call; void ones give -1
    std::vector<int> args;
    // The -1 also marks a row as void, which makes the first test leave its answer unchecked.
    // GetVideoADStatus is the one query here that answers 1 when skipped; the other queries answer
    // 0.
    int skippedAnswer; // -1 for void operations
};

// Turns a void operation into the int call a row needs. The pointer type takes no arguments, so
// void operations with arguments write out their own lambda and return -1 there.
int Void(void (*operation)())
{
    operation();
    return -1;
}

const OperationCase kOperationCases[] = {
    {"GoogleUploadLB",
     "(II)V",
     [] {
         HostBridge::GoogleUploadLB(1520, 1);
         return -1;
     },
     {1520, 1},
     -1},
    {"GoogleHasIcon", "()I", [] { return HostBridge::GoogleHasIcon(); }, {}, 0},
    {"GoogleShowIcon",
     "(IIII)V",
     [] {
         HostBridge::GoogleShowIcon(50, 50, 70, 380);
         return -1;
     },
     {50, 50, 70, 380},
     -1},
    {"GoogleHideIcon", "()V", [] { return Void(&HostBridge::GoogleHideIcon); }, {}, -1},
    {"GoogleLike", "()V", [] { return Void(&HostBridge::GoogleLike); }, {}, -1},
    {"GoogleShare", "()V", [] { return Void(&HostBridge::GoogleShare); }, {}, -1},
    {"GoogleExitGame", "()V", [] { return Void(&HostBridge::GoogleExitGame); }, {}, -1},
    {"GoogleShowBanner", "()V", [] { return Void(&HostBridge::GoogleShowBanner); }, {}, -1},
    {"GoogleRemoveBanner", "()V", [] { return Void(&HostBridge::GoogleRemoveBanner); }, {}, -1},
    {"GoogleLoadAds", "()V", [] { return Void(&HostBridge::GoogleLoadAds); }, {}, -1},
    {"GetGiftADStatus", "()I", [] { return HostBridge::GetGiftADStatus(); }, {}, 0},
    {"PlayGiftAD", "()V", [] { return Void(&HostBridge::PlayGiftAD); }, {}, -1},
    {"GetVideoADStatus", "()I", [] { return HostBridge::GetVideoADStatus(); }, {}, 1},
    {"PlayVideoAD", "()V", [] { return Void(&HostBridge::PlayVideoAD); }, {}, -1},
    {"GetVideoADPlayStatus", "()I", [] { return HostBridge::GetVideoADPlayStatus(); }, {}, 0},
    {"GoogleShowInterstitial2",
     "(III)V",
     [] {
         HostBridge::GoogleShowInterstitial2(1, 2, 0);
         return -1;
     },
     {1, 2, 0},
     -1},
    {"GoogleHasNative", "()I", [] { return HostBridge::GoogleHasNative(); }, {}, 0},
    {"GoogleShowNative",
     "(IIII)V",
     [] {
         // Four different values, so that arguments passed in the wrong order would not match the
         // row's list.
         HostBridge::GoogleShowNative(10, 20, 30, 40);
         return -1;
     },
     {10, 20, 30, 40},
     -1},
    {"GoogleHideNative", "()V", [] { return Void(&HostBridge::GoogleHideNative); }, {}, -1},
};

class HostOperationCall : public testing::TestWithParam<OperationCase> { };

TEST_P(HostOperationCall, ReachesTheHostByNameAndSignature)
{
    const OperationCase& c = GetParam();
    CoreTestEnv env;
    // 7 is no row's skipped answer (those are -1, 0 and 1), so getting 7 back proves that the
    // host's own answer came through.
    env.host().setDefaultAnswer(7);
    const int answer = c.invoke();
    // The whole list is compared, so a second call, or one recorded as skipped, fails as well as a
    // wrong name, signature or argument.
    const std::vector<Call> expected{Call{c.name, c.signature, c.args}};
    EXPECT_EQ(env.host().calls(), expected);
    if (c.skippedAnswer != -1) {
        EXPECT_EQ(answer, 7);
    }
}

TEST_P(HostOperationCall, IsSkippedWhenTheHostLacksIt)
{
    const OperationCase& c = GetParam();
    CoreTestEnv env;
    env.host().setDefaultAnswer(7);
    // The default answer stays 7, so a skipped query that still took its answer from the host
    // would show up against the row's 0 or 1.
    env.host().removeOperation(c.name);
    EXPECT_EQ(c.invoke(), c.skippedAnswer);
    // The fourth field marks the call as skipped: the recording host lists such a call with its
    // arguments, though countOf leaves it out.
    const std::vector<Call> expected{Call{c.name, c.signature, c.args, true}};
    EXPECT_EQ(env.host().calls(), expected);
    EXPECT_EQ(env.host().countOf(c.name), 0);

    // The same operation must work once it is back: a miss remembered from the first call would
    // leave the count at 0 instead of 1.
    env.host().restoreOperation(c.name);
    c.invoke();
    EXPECT_EQ(env.host().countOf(c.name), 1);
}

TEST_P(HostOperationCall, IsSkippedWithNoHostInstalled)
{
    const OperationCase& c = GetParam();
    CoreTestEnv env;
    // The previous host, which setBackend hands back, is dropped here, so nothing below this line
    // asks env.host() for anything.
    HostBridge::setBackend(nullptr);
    EXPECT_EQ(c.invoke(), c.skippedAnswer);
}

// The operation's name becomes the test's name. GoogleTest wants these unique and made of letters,
// digits and underscores, so two rows may not share a name.
INSTANTIATE_TEST_SUITE_P(HostBridge, HostOperationCall, testing::ValuesIn(kOperationCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The table above is read against the declarations: an operation declared without a
// case here, or a case whose name or signature is not declared, fails.
TEST(HostBridge, EveryDeclaredOperationHasItsCaseAndNoOther)
{
    // Name and signature are joined into one key, such as GoogleUploadLB(II)V, so that a mismatch
    // in either one makes the lists differ.
    std::vector<std::string> declared;
    for (const HostOperation& op : kHostOperations)
        declared.push_back(std::string(op.name) + std::string(op.signature));
    std::vector<std::string> cased;
    for (const OperationCase& c : kOperationCases)
        cased.push_back(std::string(c.name) + c.signature);
    // Sorting lets the table and the declarations keep different orders. Sorted lists, unlike
    // sets, still show a row that appears twice.
    std::sort(declared.begin(), declared.end());
    std::sort(cased.begin(), cased.end());
    EXPECT_EQ(cased, declared);
}

// Reads a file by its path from the parent of the test directory. A file that cannot be opened
// gives an empty string and no error, which is why callers assert that the text is not empty.
std::string SourceText(const std::string& relative)
{
    std::ifstream in(std::string(ZESTORA_TEST_DIR) + "/../" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hosts written in other languages answer by name, where the compiler cannot
// check it: the page's host answers only declared operations, and the phone's test
// host declares every one with its signature (a name spelt otherwise there is an
// operation the game never reaches).
TEST(HostBridge, TheOtherLanguagesHostsNameOnlyDeclaredOperations)
{
    const std::string page = SourceText("web/page/zestora-page.js");
    ASSERT_FALSE(page.empty());
    const std::regex pageCase(R"(case '(\w+)':)");
    // Counts the matches, since a page whose case labels no longer fit the pattern would otherwise
    // pass with nothing checked.
    int answered = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), pageCase); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // Checked in one direction only: the page may leave a declared operation unanswered, but
        // may not answer an undeclared one.
        EXPECT_TRUE(std::any_of(kHostOperations.begin(), kHostOperations.end(),
                                [&](const HostOperation& op) { return op.name == name; }))
            << name << " in the page's host";
        ++answered;
    }
    EXPECT_GT(answered, 0);

    const std::string java = SourceText("tests/native/jvm/java/com/brimlake/zestora/ZestoraNew.java");
    ASSERT_FALSE(java.empty());
    // The other direction from the page's check: each declared operation must be found in the Java
    // text, while extra Java methods go unnoticed.
    for (const HostOperation& op : kHostOperations) {
        std::string parameters;
        // Three characters of a signature are not parameters: two brackets and the result.
        // "(IIII)V" has 7, giving 4 parameters, and "()V" has 3, giving none. Adding 3 to i,
        // rather than subtracting it from the unsigned size, cannot wrap. The count relies on each
        // parameter being a single I.
        for (std::size_t i = 0; i + 3 < op.signature.size(); ++i)
            parameters += (i ? R"(,\s*int\s+\w+)" : R"(int\s+\w+)");
        const std::string result = op.signature.back() == 'I' ? "int" : "void";
        // For "(II)V" the pattern wants two int parameters with whatever names, and allows line
        // breaks between them. The words before the method's name must be separated by single
        // spaces.
        const std::regex method("public static " + result + " " + std::string(op.name) + R"(\(\s*)" + parameters +
                                R"(\s*\))");
        EXPECT_TRUE(std::regex_search(java, method)) << op.name << op.signature << " in the phone's test host";
    }
}

TEST(HostBridge, OnlyADeclaredNameSignatureAndArityIsAnOperation)
{
    EXPECT_TRUE(IsHostOperation("GoogleUploadLB", "(II)V", 2));
    EXPECT_FALSE(IsHostOperation("GoogleUpladLB", "(II)V", 2)) << "a typo";
    EXPECT_FALSE(IsHostOperation("googleUploadLB", "(II)V", 2)) << "names are case-sensitive";
    EXPECT_FALSE(IsHostOperation("GoogleUploadLB", "(II)I", 2)) << "another result";
    EXPECT_FALSE(IsHostOperation("GoogleUploadLB", "(II)V", 1)) << "too few arguments";
    EXPECT_FALSE(IsHostOperation("", "", 0));
    // Evaluated by the compiler, so HostOperationName must stay usable in a constant expression or
    // the test does not build.
    static_assert(HostOperationName("GetVideoADStatus") == "GetVideoADStatus");
}

// The four calls differ from the declarations in turn by result, parameter list, number of
// arguments and name. Each gives nullopt but is still recorded as skipped, in call order.
TEST(HostBridge, AGenericCallUnlikeTheDeclarationFindsNothing)
{
    CoreTestEnv env;
    EXPECT_EQ(HostBridge::call("GetVideoADStatus", "()V"), std::nullopt);
    EXPECT_EQ(HostBridge::call("GoogleUploadLB", "(I)V", {3}), std::nullopt);
    EXPECT_EQ(HostBridge::call("GoogleUploadLB", "(II)V", {3}), std::nullopt);
    EXPECT_EQ(HostBridge::call("NoSuchOperation", "()V"), std::nullopt);
    EXPECT_EQ(env.host().skippedCalls(),
              (std::vector<std::string>{"GetVideoADStatus", "GoogleUploadLB", "GoogleUploadLB", "NoSuchOperation"}));
    // The 0 must be the host's answer, because a skipped GetVideoADStatus gives 1.
    EXPECT_EQ(HostBridge::GetVideoADStatus(), 0); // the real one is still there
}

TEST(HostBridge, ScriptedAnswersComeInOrderThenTheSteadyOne)
{
    CoreTestEnv env;
    env.host().setDefaultAnswer(5);
    env.host().setAnswer("GetVideoADPlayStatus", 0);
    // Queued answers go first, then the operation's own steady answer: four calls give 2, 1, 0, 0.
    // That the last two are 0 and not 5 shows the steady answer taking precedence over the
    // default.
    env.host().queueAnswers("GetVideoADPlayStatus", {2, 1});
    std::vector<int> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(HostBridge::GetVideoADPlayStatus());
    EXPECT_EQ(answers, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(HostBridge::GetGiftADStatus(), 5);
}

TEST(HostBridge, AnObserverCanAnswerLikeARealHost)
{
    CoreTestEnv env;
    // A host that rewards at the end of every video, from inside the call.
    env.host().setObserver([](const Call& call) {
        if (call.method == "PlayVideoAD")
            HostBridge::onGameCall(1, 3);
    });
    // The observer runs within this call and makes the callback itself, so the reward is already
    // stored when the call returns.
    HostBridge::PlayVideoAD();
    EXPECT_EQ(GameGlobalMgr::instance()->GetRewardNum(), 3);
}

struct CallbackCase {
    const char* name;
    friend void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }
    // The type picks the field: 0 is the sign-in flag, a positive type the reward, a negative one
    // the relife flag. The next fields give the whole state expected afterwards.
    int type, value;
    int sigin, reward;
    bool relife;
};

// Starting from sign-in 1, reward 0, relife true (a launch's values).
const CallbackCase kCallbackCases[] = {
    {"SignInOff", 0, 0, 0, 0, true},
    {"SignInAnyValue", 0, 42, 42, 0, true},
    {"RewardStored", 1, 7, 1, 7, true},
    {"RewardOfZeroStoredAsMinusOne", 1, 0, 1, -1, true},
    {"AnyPositiveTypeIsAReward", 99, -3, 1, -3, true},
    {"RelifeOne", -1, 1, 1, 0, true},
    {"RelifeZero", -1, 0, 1, 0, false},
    {"RelifeOtherValueClears", -7, 2, 1, 0, false},
};

class HostCallback : public testing::TestWithParam<CallbackCase> { };

TEST_P(HostCallback, StoresOneValue)
{
    const CallbackCase& c = GetParam();
    CoreTestEnv env;
    // The expected columns count from the values this load sets, so it has to come before the
    // callback.
    GameGlobalMgr::instance()->LoadGameData();
    HostBridge::onGameCall(c.type, c.value);
    // All three fields are compared each time, so a value stored in the wrong one is caught: type
    // 99 with -3 must give reward -3 and leave sign-in at 1 and relife true.
    EXPECT_EQ(GameGlobalMgr::instance()->GetSiginFlag(), c.sigin);
    EXPECT_EQ(GameGlobalMgr::instance()->GetRewardNum(), c.reward);
    EXPECT_EQ(GameGlobalMgr::instance()->GetRelifeFlag(), c.relife);
}

INSTANTIATE_TEST_SUITE_P(HostBridge, HostCallback, testing::ValuesIn(kCallbackCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Records what a bridge observer is told, as the desktop's host log would write it.
struct SeenLog : HostObserver {
    std::vector<std::string> lines;
    // Writes the name, the arguments and the answer, as in "GetGiftADStatus -> 1". An empty answer
    // means the call was skipped; the observer is not given the fallback value that the caller
    // gets.
    void onHostCall(std::string_view method, std::string_view, std::span<const int> args,
                    std::optional<int> answer) override
    {
        std::string line(method);
        for (int arg : args)
            line.append(" ").append(std::to_string(arg));
        lines.push_back(line + " -> " + (answer ? std::to_string(*answer) : "skipped"));
    }
    void onHostCallback(int type, int value) override
    {
        // Told before the game stores the value.
        lines.push_back("callback " + std::to_string(type) + " " + std::to_string(value) + " reward was " +
                        std::to_string(GameGlobalMgr::instance()->GetRewardNum()));
    }
};

TEST(HostBridge, AnObserverSeesEveryCallWithItsAnswerAndEveryCallback)
{
    CoreTestEnv env;
    SeenLog seen;
    // The bridge is given a plain pointer to a local object, so the observer must be taken off
    // again before this test returns.
    HostBridge::setObserver(&seen);
    env.host().setAnswer("GetGiftADStatus", 1);
    env.host().removeOperation("GoogleHasNative");
    HostBridge::GoogleShowInterstitial2(1, 2, 0);
    HostBridge::GetGiftADStatus();
    HostBridge::GoogleHasNative();
    HostBridge::onGameCall(1, 4);
    // Ownership of the host comes back here and is kept, so that the same host can be reinstalled
    // after the call made without one.
    auto host = HostBridge::setBackend(nullptr);
    HostBridge::GetVideoADStatus(); // no host at all: skipped too
    HostBridge::setBackend(std::move(host));
    EXPECT_EQ(HostBridge::setObserver(nullptr), &seen);
    HostBridge::GoogleLike(); // nobody watches any more
    EXPECT_EQ(seen.lines,
              (std::vector<std::string>{"GoogleShowInterstitial2 1 2 0 -> 0", "GetGiftADStatus -> 1",
                                        "GoogleHasNative -> skipped", "callback 1 4 reward was 0",
                                        "GetVideoADStatus -> skipped"}));
}

TEST(HostCallback, RelifeFlagCanBeSetAgain)
{
    CoreTestEnv env;
    // Cleared first, because a launch's value is already true and the check would then pass
    // without the callback.
    GameGlobalMgr::instance()->SetRelifeFlag(false);
    HostBridge::onGameCall(-1, 1);
    EXPECT_TRUE(GameGlobalMgr::instance()->GetRelifeFlag());
}

// The bridge names no part of the game: what a callback stores is the game state's
// rule, in place before anything of the game has run, and the bridge calls whatever
// receiver is installed.
TEST(HostCallback, GoesToTheInstalledReceiver)
{
    CoreTestEnv env;
    GameGlobalMgr::instance()->LoadGameData();
    // Static because the receiver is a plain function: a lambda that captured a local list could
    // not be converted to one. It is cleared on entry since it outlives a run of the test.
    static std::vector<std::pair<int, int>> received;
    received.clear();
    const HostCallbackReceiver game =
        HostBridge::setCallbackReceiver([](int type, int value) { received.emplace_back(type, value); });
    EXPECT_EQ(game, &GameGlobalMgr::StoreHostCallback);
    HostBridge::onGameCall(1, 9);
    HostBridge::setCallbackReceiver(nullptr);
    HostBridge::onGameCall(1, 8); // no receiver: nothing is stored anywhere
    // The receiver belongs to the whole bridge, so the game's own is put back for whatever runs
    // later in the process.
    HostBridge::setCallbackReceiver(game);
    EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{1, 9}}));
    // Neither callback reached the game: the 9 went to the test's list, and the 8 had no receiver.
    EXPECT_EQ(GameGlobalMgr::instance()->GetRewardNum(), 0);
}

} // namespace
