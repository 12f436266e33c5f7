// The scene dump: the shown scene as one JSON document, for tests, tools and people
// chasing a bug.
//
//   {"frame": N, "sim_seconds": S, "in_transition": bool, "scene": NODE or null}
//
// on one line. A NODE is what the node's describe() gives, field by field in that
// order, then "children" (in drawing order). Numbers are rounded to a thousandth: no
// one places a node finer than that, and the text stays the same from one compiler
// to the next. This is the only place that knows the format; nodes fill a neutral
// NodeDescription. It only reads, so a dump taken in a run leaves the run as it was.
#pragma once

#include <string>

namespace zen {

class Node;
class Scene;

// The scene on show: the running scene, or during a transition the one it leads to.
Scene* shownScene();
// The first child of the node, in drawing order, that is a layer; null when none is.
const Node* firstChildLayer(const Node& scene);
// One node and its subtree as a JSON object.
std::string describeTreeJson(const Node& root);
// The whole document for the director's current moment.
std::string dumpSceneJson();

} // namespace zen
