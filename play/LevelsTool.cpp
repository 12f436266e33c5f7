// The designer's level table on the shared level generator.
#include "play/LevelsTool.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

std::string LevelParamsJson(const LevelParams& p)
{
    nlohmann::ordered_json line;
    line["level"] = p.level;
    line["target_type"] = p.targetType;
    line["pattern"] = p.pattern;
    line["limit_type"] = p.limitType;
    line["knives"] = p.knives;
    line["time"] = p.time;
    line["need_cut_type"] = p.needCutType;
    line["need_cut_total"] = p.needCutTotal;
    return line.dump();
}

int RunLevelsTool(unsigned seed, int from, int to, std::ostream& out)
{
    std::srand(seed);
    // Counted in long long so that `--to` at INT_MAX still ends.
    for (long long level = from; level <= to; ++level)
        out << LevelParamsJson(GenerateLevelParams(static_cast<int>(level))) << '\n';
    out.flush();
    return 0;
}
