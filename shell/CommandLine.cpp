/*
 * Turns argument lists into checked values and reports failures as text, an empty string meaning
 * success. ReadToolArguments matches arguments against a table of known options, with TakeValue
 * pulling in a following argument where needed, and fills one slot per table entry in table order.
 * ParseLevelsCommand then picks its slots by index, so its table and those indices must change
 * together. Numbers are kept as text once their range is checked and are parsed again when read.
 */
#include "shell/CommandLine.h"

#include "shell/Printable.h"

#include <charconv>
#include <climits>
#include <system_error>

namespace shell {

// Built by appending: a literal added in front of a fresh string trips a false overlap
// warning in GCC 12.
std::string InQuotes(std::string_view text)
{
    return std::string("'").append(Printable(text)).append("'");
}

std::optional<long long> ParseInteger(std::string_view text, long long low, long long high)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole text, so "12x" is refused although 12 was read. Empty text
    // and numbers too large for a long long come back as errors.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

SplitArgument Split(std::string_view arg)
{
    // Both views point into the caller's text, which must outlive the result. The text needs at
    // least two characters, or substr throws.
    SplitArgument split{arg.substr(2), std::nullopt};
    // The first "=" divides: "--a=b=c" gives "a" and "b=c", while "--a=" gives an empty value,
    // which still counts as given. The value is cut out before the name is shortened, since it is
    // taken from the name.
    if (const auto equals = split.name.find('='); equals != std::string_view::npos) {
        split.value = split.name.substr(equals + 1);
        split.name = split.name.substr(0, equals);
    }
    return split;
}

std::string CheckValue(std::string_view name, bool takesValue, const std::optional<std::string_view>& value)
{
    const std::string option = "--" + std::string(name);
    if (!takesValue)
        return value ? option + " takes no value" : std::string();
    if (!value)
        return "option " + option + " needs a value";
    // This also refuses a value joined by "=", such as "--report=--quiet".
    if (value->starts_with("--"))
        return "option " + option + " needs a value (" + InQuotes(*value) + " is an option; a file of that name is ./" +
            Printable(*value) + ")";
    return {};
}

std::string TakeValue(std::span<const std::string> args, std::size_t& i, bool takesValue, SplitArgument& split)
{
    if (takesValue && !split.value && i + 1 < args.size() && !args[i + 1].starts_with("--"))
        split.value = args[++i];
    return CheckValue(split.name, takesValue, split.value);
}

std::string ReadToolArguments(std::string_view tool, std::string_view usage, std::span<const ToolArgument> known,
                              std::span<const std::string> args, std::vector<std::optional<std::string>>& values)
{
    values.assign(known.size(), std::nullopt);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        SplitArgument split = arg.starts_with("--") ? Split(arg) : SplitArgument{};
        // An argument without "--", or a bare "--", has an empty name; it matches no entry and
        // ends as unexpected.
        std::size_t slot = 0;
        while (slot < known.size() &&
               (split.name.empty() || split.name != std::string_view(known[slot].name).substr(2)))
            ++slot;
        if (slot == known.size())
            return std::string(tool) + ": unexpected argument '" + arg + "' (usage: " + std::string(usage) + ")";
        const ToolArgument& entry = known[slot];
        if (std::string error = TakeValue(args, i, !entry.flag, split); !error.empty())
            return std::string(tool) + ": " + error;
        if (entry.flag) {
            values[slot] = "1";
            continue;
        }
        const std::string text(*split.value);
        // The order of low and high selects the check: a range for numbers, non-empty text for
        // paths.
        if (entry.low <= entry.high && !ParseInteger(text, entry.low, entry.high))
            return std::string(tool) + ": --" + std::string(split.name) + ": '" + text +
                "' is not a whole number from " + std::to_string(entry.low) + " to " + std::to_string(entry.high);
        if (entry.low > entry.high && text.empty())
            return std::string(tool) + ": --" + std::string(split.name) + " needs a non-empty value";
        // A repeated option overwrites the earlier value, so the last one wins.
        values[slot] = text;
    }
    return {};
}

int IntegerOf(const std::optional<std::string>& text, int fallback)
{
    // The text must already have passed a range check within int, because the parse result is
    // dereferenced untested.
    return text ? static_cast<int>(*ParseInteger(*text, INT_MIN, INT_MAX)) : fallback;
}

LevelsCommand ParseLevelsCommand(std::span<const std::string> args)
{
    constexpr std::string_view kUsage = "levels [--seed S] --from A --to B [--sequence]";
    // Bonus stages are levels too: the table shows what each of them plays with.
    static constexpr ToolArgument kKnown[] = {{"--seed", 0, 4294967295LL},
                                              {"--from", 1, kHighestLevel},
                                              {"--to", 1, kHighestLevel},
                                              {"--sequence", 0, 0, true}};
    LevelsCommand command;
    std::vector<std::optional<std::string>> values;
    command.error = ReadToolArguments("levels", kUsage, kKnown, args, values);
    if (!command.error.empty())
        return command;
    if (!values[1] || !values[2]) {
        command.error = "levels: needs --from A --to B (usage: " + std::string(kUsage) + ")";
        return command;
    }
    // Seeds reach 4294967295, beyond an int, so IntegerOf cannot read them.
    command.seed = values[0] ? static_cast<unsigned>(*ParseInteger(*values[0], 0, 4294967295LL)) : 1u;
    command.from = IntegerOf(values[1], 1);
    command.to = IntegerOf(values[2], 1);
    command.sequence = values[3].has_value();
    if (command.from > command.to)
        command.error = "levels: --from is after --to";
    return command;
}

} // namespace shell
