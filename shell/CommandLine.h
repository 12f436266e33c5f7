// Reading a command line, the one way every front end and tool does: "--name value" or
// "--name=value", a flag without a value, a value that never begins with "--" (that is
// the next option: "--report --quiet" forgot the file; a file that really starts so is
// written "./--quiet"). The designer's tools' arguments, and the level table's command
// (`levels`, for the desktop program and the tool built without a window alike).
// Needs no window and no game running.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The levels a command line may name: 1 to 999, and from 1000 on the bonus stages.
constexpr long long kHighestLevel = 1000000;

// The value between single quotes, as the error messages show it (a value from a
// session's header may hold anything), its unprintable bytes escaped.
std::string InQuotes(std::string_view text);

// A whole decimal integer within [low, high].
std::optional<long long> ParseInteger(std::string_view text, long long low, long long high);

struct SplitArgument {
    std::string_view name; // without the leading "--"
    std::optional<std::string_view> value; // what followed "=", if anything did
};

// "--name=value" into its name and value (an argument that begins with "--").
SplitArgument Split(std::string_view arg);
// Whether `value` may be the value of --name (one that takes a value when `takesValue`).
std::string CheckValue(std::string_view name, bool takesValue, const std::optional<std::string_view>& value);
// Completes `split` (args[i]) with the next argument as its value when it takes one and
// "=" gave none; moves i past what it took.
std::string TakeValue(std::span<const std::string> args, std::size_t& i, bool takesValue, SplitArgument& split);

// The designer's tools read their arguments alike: a name, a whole number within its
// range (or a path), flags without a value; a level range whose start is not after its
// end. One complaint, one line, names the tool and its usage.
struct ToolArgument {
    const char* name;
    long long low = 0; // a number's range; low > high for a path
    long long high = -1;
    bool flag = false;
};

// Reads args into values (one per argument; flags as "1"); returns an error or "".
std::string ReadToolArguments(std::string_view tool, std::string_view usage, std::span<const ToolArgument> known,
                              std::span<const std::string> args, std::vector<std::optional<std::string>>& values);
// A number ReadToolArguments took (within an int's range), or the fallback if absent.
int IntegerOf(const std::optional<std::string>& text, int fallback);

// `levels [--seed S] --from A --to B [--sequence]`: the arguments after "levels".
struct LevelsCommand {
    unsigned seed = 1;
    int from = 1;
    int to = 1;
    bool sequence = false;
    std::string error; // empty when the arguments are good
};
LevelsCommand ParseLevelsCommand(std::span<const std::string> args);

} // namespace shell
