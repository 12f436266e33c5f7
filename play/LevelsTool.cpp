// The designer's level table on the shared level generator.
#include "play/LevelsTool.h"

#include "core/GameRandom.h"
#include "play/PlayRules.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// What every bonus stage plays with (the HUD's clock and the giant fruit's kind).
constexpr int kBonusSeconds = 12;
constexpr int kGiantFruitKind = 14;

// The stage opens with this many fire fruits cut for the player: the stages cycle
// through two (fire knives and the fire wall), none and one (fire knives).
int BonusFireFruits(int level)
{
    const int k = static_cast<int>((static_cast<long long>(level) - kFirstBonusStage) % 3);
    return k == 0 ? 2 : k == 2 ? 1 : 0;
}

std::string Row(int level)
{
    if (IsBonusStage(level))
        return BonusStageJson(level);
    return LevelParamsJson(GenerateLevelParams(level));
}

} // namespace

std::string LevelParamsJson(const LevelParams& p)
{
    nlohmann::ordered_json line;
    line["level"] = p.level;
    line["target_type"] = NumberOf(p.targetType);
    line["pattern"] = p.pattern;
    line["limit_type"] = NumberOf(p.limitType);
    line["knives"] = p.knives;
    line["time"] = p.time;
    line["need_cut_type"] = p.needCutType;
    line["need_cut_total"] = p.needCutTotal;
    return line.dump();
}

std::string BonusStageJson(int level)
{
    nlohmann::ordered_json line;
    line["level"] = level;
    line["bonus_stage"] = true;
    line["limit_type"] = 1;
    line["time"] = kBonusSeconds;
    line["need_cut_type"] = kGiantFruitKind;
    line["fire_fruits"] = BonusFireFruits(level);
    return line.dump();
}

std::string FreshStartRow(unsigned seed, int level)
{
    SeedGameRand(seed);
    return Row(level);
}

int RunLevelsTool(unsigned seed, int from, int to, std::ostream& out, LevelsOrder order)
{
    SeedGameRand(seed);
    // Counted in long long so that `--to` at INT_MAX still ends.
    for (long long level = from; level <= to; ++level) {
        const int l = static_cast<int>(level);
        out << (order == LevelsOrder::Sequence ? Row(l) : FreshStartRow(seed, l)) << '\n';
    }
    out.flush();
    return 0;
}
