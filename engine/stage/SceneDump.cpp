// The scene dump's JSON, built with nlohmann-json.
#include "engine/stage/SceneDump.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/NodeDescription.h"
#include "engine/node/Scene.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zen {

namespace {

using Json = nlohmann::ordered_json;

// Scales, rounds to a whole number and scales back: 1.23456 becomes 1234.56, then 1235, then
// 1.235.
double rounded(double value)
{
    const double r = std::round(value * 1000.0) / 1000.0;
    // A value such as -0.0004 rounds to negative zero, which compares equal to 0.0, so the test
    // swaps in the positive literal.
    return r == 0.0 ? 0.0 : r; // no "-0.0"
}

// Visitor for a description field's variant. Doubles, alone or in a list, go through rounded();
// the other types pass unchanged.
struct ToJson {
    Json operator()(bool value) const { return value; }
    Json operator()(long long value) const { return value; }
    Json operator()(double value) const { return rounded(value); }
    Json operator()(const std::string& value) const { return value; }
    // Built element by element, since converting the whole vector at once would skip the rounding.
    Json operator()(const std::vector<double>& values) const
    {
        Json list = Json::array();
        for (double value : values) {
            list.push_back(rounded(value));
        }
        return list;
    }
    Json operator()(const std::vector<std::string>& values) const { return values; }
};

// Recurses through the subtree. Json is the ordered variety, so keys keep the order in which they
// are inserted here.
Json treeJson(const Node& node)
{
    NodeDescription description;
    node.describe(description);
    Json out = Json::object();
    for (const NodeDescription::Field& field : description.fields()) {
        out[field.name] = std::visit(ToJson{}, field.value);
    }
    Json children = Json::array();
    for (const Node* child : node.getChildren()) {
        children.push_back(treeJson(*child));
    }
    // Written even for a leaf, as an empty array, so readers can rely on the key.
    out["children"] = std::move(children);
    return out;
}

// Texts a game writes are its own; one that is not UTF-8 must not stop the dump.
std::string text(const Json& json)
{
    // An indent of -1 keeps the text on one line. The default error handler would throw on invalid
    // UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

Scene* shownScene()
{
    Scene* running = Director::instance().getRunningScene();
    // The cast of a null pointer gives null, so with no running scene this falls through and
    // returns null.
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        return transition->getInScene();
    }
    return running;
}

const Node* firstChildLayer(const Node& scene)
{
    for (const Node* child : scene.getChildren()) {
        if (dynamic_cast<const Layer*>(child)) {
            return child;
        }
    }
    return nullptr;
}

std::string describeTreeJson(const Node& root)
{
    return text(treeJson(root));
}

std::string dumpSceneJson()
{
    Director& director = Director::instance();
    Json out = Json::object();
    out["frame"] = director.getTotalFrames();
    out["sim_seconds"] = rounded(director.getTotalTime());
    out["in_transition"] = director.isInTransition();
    const Scene* scene = shownScene();
    out["scene"] = scene ? treeJson(*scene) : Json(nullptr);
    return text(out) + "\n";
}

} // namespace zen
