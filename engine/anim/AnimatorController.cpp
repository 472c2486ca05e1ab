/*
 * Turns an animator controller asset into an in-memory graph of parameters, layers, states and
 * transitions, in which names have been replaced by indices. Load resolves the path and answers
 * from a process-wide cache; on a miss it hands the parsed file to Read, which builds the
 * controller. Read works in dependency order: parameters come first because blends and conditions
 * look them up, and a layer's states come before its default state and transitions. Bad input is
 * reported through Fail or FailField on the node at fault, and the code after such a call relies
 * on it not returning.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/asset/AssetReader.h"
#include "engine/platform/Paths.h"

namespace engine::anim {

// Linear search giving the position in `states`, or -1 when the name is absent. Read refuses
// repeated state names within a layer, so in a controller it built the first match is the only
// one. Transitions and the default state store this position, so reordering `states` afterwards
// would make them point at other states.
int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Gives the position in `parameters`, or -1. Conditions and blend trees keep that position instead
// of the name, so the order of the list must not change once they are read.
int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {

// The accepted modes depend on the parameter's type: a trigger takes only "if", a bool also
// "ifNot", and numbers take comparisons. For float and int the fallback `If` is not a usable mode
// but a marker for an absent one; Read tests for it and reports the field.
ConditionMode ReadMode(const asset::Node& cond, ParameterType type) {
    switch (type) {
        case ParameterType::Trigger:
            return cond.Enum<ConditionMode>("mode", {{"if", ConditionMode::If}}, ConditionMode::If);
        case ParameterType::Bool:
            return cond.Enum<ConditionMode>(
                "mode", {{"if", ConditionMode::If}, {"ifNot", ConditionMode::IfNot}}, ConditionMode::If);
        case ParameterType::Float:
            return cond.Enum<ConditionMode>(
                "mode", {{"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}},
                ConditionMode::If);
        // Int leaves the switch for the shared return below, which adds "equals" and "notEqual" to
        // the two comparisons a float has.
        case ParameterType::Int:
            break;
    }
    return cond.Enum<ConditionMode>("mode",
                                    {{"greater", ConditionMode::Greater},
                                     {"less", ConditionMode::Less},
                                     {"equals", ConditionMode::Equals},
                                     {"notEqual", ConditionMode::NotEqual}},
                                    ConditionMode::If);
}

// Zero itself is accepted, so a transition may have a duration of 0 or an exit time of 0.
float AtLeastZero(const asset::Node& n) {
    const float v = n.Float();
    if (v < 0) n.Fail("a number of at least 0");
    return v;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Read(const asset::Node& j,
                                                                   const std::filesystem::path& baseDir) {
    j.Only({"name", "parameters", "layers"});
    auto ctl = std::make_shared<AnimatorController>();
    ctl->sourceFile = j.file();
    // Without a name of its own the controller takes the file name less its last extension, so
    // "hero.json" gives "hero".
    ctl->name = j.String("name", std::filesystem::path(j.file()).stem().string());

    if (auto params = j.Find("parameters")) {
        for (const asset::Node& n : params->Items()) {
            n.Only({"name", "type", "default"});
            AnimatorParameter p;
            p.name = n.String("name");
            if (p.name.empty()) n["name"].Fail("a parameter name");
            // Tested before the parameter is added to the list, so a hit means an earlier entry
            // has the same name.
            if (ctl->FindParameter(p.name) >= 0)
                n["name"].Fail("a unique name, \"" + p.name + "\" is repeated");
            p.type = n.Enum<ParameterType>("type", {{"trigger", ParameterType::Trigger},
                                                    {"bool", ParameterType::Bool},
                                                    {"float", ParameterType::Float},
                                                    {"int", ParameterType::Int}});
            // Every type shares one float default: true becomes 1, false 0, and an int is
            // converted, so whole numbers beyond 16777216 may be rounded.
            if (auto d = n.Find("default")) {
                if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger)
                    p.defaultValue = d->Bool() ? 1.0f : 0.0f;
                else if (p.type == ParameterType::Int)
                    p.defaultValue = static_cast<float>(d->Int());
                else
                    p.defaultValue = d->Float();
            }
            ctl->parameters.push_back(p);
        }
    }

    // Shared by all layers of this one read, so a clip named by several states is loaded once. The
    // key is the text of the field, not the resolved path.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clipsByFile;
    const asset::Node layers = j["layers"];
    if (layers.size() == 0) layers.Fail("at least one layer");
    for (size_t l = 0; l < layers.size(); ++l) {
        const asset::Node ln = layers[l];
        ln.Only({"name", "weight", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        // An unnamed layer is called after its position, the first being "Layer 0". Layer names,
        // unlike state and parameter names, are not checked for repeats.
        layer.name = ln.String("name", "Layer " + std::to_string(l));
        layer.weight = ln.FloatIn("weight", 0, 1, 1);

        const asset::Node states = ln["states"];
        if (states.size() == 0) states.Fail("at least one state");
        for (const asset::Node& sn : states.Items()) {
            sn.Only({"name", "clip", "blend", "speed", "loop"});
            AnimatorState st;
            st.name = sn.String("name");
            if (st.name.empty()) sn["name"].Fail("a state name");
            if (layer.FindState(st.name) >= 0)
                sn["name"].Fail("a unique state name, \"" + st.name + "\" is repeated");
            // Used for plain states and blend motions alike. The first use of a clip also adds it
            // to `animationClips`, which therefore lists clips in order of first use, without an
            // entry for each further use.
            auto loadClip = [&](const asset::Node& field) {
                const std::string clipFile = field.String();
                auto it = clipsByFile.find(clipFile);
                if (it == clipsByFile.end()) {
                    // A clip sits beside its controller or below it; a path out of the folder
                    // would read some other asset as a clip and report that file's faults.
                    const std::filesystem::path p = field.FileIn(baseDir);
                    // Asked without throwing: a name the file system refuses (too long, say) is
                    // this field's error like a missing file; a folder or a device is no clip.
                    std::error_code ec;
                    const auto status = std::filesystem::status(p, ec);
                    if (!std::filesystem::exists(status))
                        field.Fail("an existing clip file (" + p.string() + " is not there" +
                                   (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message()
                                                                                     : std::string()) +
                                   ")");
                    if (!std::filesystem::is_regular_file(status))
                        field.Fail("a clip file (" + p.string() + " is not a file)");
                    it = clipsByFile.emplace(clipFile, AnimationClip::Load(p)).first;
                    ctl->animationClips.push_back(it->second);
                }
                return it->second;
            };
            // An empty clip name counts as no clip. A state with neither clip nor blend is
            // accepted, so `clip` may be null in a finished controller.
            if (!sn.String("clip", "").empty()) st.clip = loadClip(sn["clip"]);
            if (auto bn = sn.Find("blend")) {
                if (st.clip) bn->Fail("no blend in a state that plays a clip");
                bn->Only({"x", "y", "motions"});
                BlendTree tree;
                // Gives the parameter's index. The sign is tested first, so the -1 of an unknown
                // name is never used as an index.
                auto floatParam = [&](const char* key) {
                    const int i = ctl->FindParameter(bn->String(key));
                    if (i < 0 || ctl->parameters[static_cast<size_t>(i)].type != ParameterType::Float)
                        (*bn)[key].Fail("the name of a declared float parameter");
                    return i;
                };
                tree.parameterX = floatParam("x");
                tree.parameterY = floatParam("y");
                const asset::Node motions = (*bn)["motions"];
                if (motions.size() == 0) motions.Fail("at least one motion");
                for (const asset::Node& mn : motions.Items()) {
                    mn.Only({"clip", "at"});
                    BlendMotion motion;
                    motion.clip = loadClip(mn["clip"]);
                    const asset::Node at = mn["at"];
                    // The order of the tests matters: the elements are looked at only once the
                    // node is known to be an array of two.
                    if (!at.IsArray() || at.size() != 2 || !at[0].IsNumber() || !at[1].IsNumber())
                        at.Fail("a point [x, y]");
                    motion.x = at[0].Float();
                    motion.y = at[1].Float();
                    tree.motions.push_back(std::move(motion));
                }
                st.blend = std::move(tree);
            }
            st.speed = sn.Float("speed", 1);
            st.loop = sn.Bool("loop", false);
            layer.states.push_back(std::move(st));
        }
        // A state of this layer, by name; "any" too where `orAny`.
        auto stateNamed = [&](const asset::Node& n, bool orAny) {
            const std::string name = n.String();
            if (orAny && name == "any") return -1;
            const int s = layer.FindState(name);
            if (s < 0) n.Fail(orAny ? "a state of the layer or \"any\"" : "a state of the layer");
            return s;
        };
        if (!ln.Has("defaultState")) ln.FailField("defaultState", "a state of the layer");
        // Possible only now that all states of the layer are read, since the name is looked up
        // among them.
        layer.defaultState = stateNamed(ln["defaultState"], false);

        std::vector<AnimatorTransition> fromAny, fromState;
        if (auto transitions = ln.Find("transitions")) {
            for (const asset::Node& tn : transitions->Items()) {
                tn.Only({"from", "to", "duration", "exitTime", "canTransitionToSelf", "conditions"});
                AnimatorTransition tr;
                if (!tn.Has("from")) tn.FailField("from", "a state of the layer or \"any\"");
                tr.from = stateNamed(tn["from"], true);
                if (!tn.Has("to")) tn.FailField("to", "a state of the layer");
                tr.to = stateNamed(tn["to"], false);
                if (auto d = tn.Find("duration")) tr.duration = AtLeastZero(*d);
                // `exitTime` stays unset when the field is absent, which differs from an exit time
                // of 0; the check at the end of this loop depends on that.
                if (auto e = tn.Find("exitTime")) tr.exitTime = AtLeastZero(*e);
                tr.canTransitionToSelf = tn.Bool("canTransitionToSelf", false);
                if (auto conds = tn.Find("conditions")) {
                    for (const asset::Node& cn : conds->Items()) {
                        cn.Only({"parameter", "mode", "threshold"});
                        TransitionCondition cond;
                        const std::string pname = cn.String("parameter");
                        cond.parameter = ctl->FindParameter(pname);
                        if (cond.parameter < 0) cn["parameter"].Fail("a declared parameter");
                        const ParameterType type = ctl->parameters[static_cast<size_t>(cond.parameter)].type;
                        cond.mode = ReadMode(cn, type);
                        // Catches the `If` marker ReadMode returns for a number without a mode.
                        // For triggers and bools `If` is a real mode and passes.
                        if (cond.mode == ConditionMode::If && type != ParameterType::Trigger &&
                            type != ParameterType::Bool)
                            cn.FailField("mode", type == ParameterType::Float
                                                     ? "one of greater or less"
                                                     : "one of greater, less, equals or notEqual");
                        // Only comparisons read a threshold; for `If` and `IfNot` the field keeps
                        // its initial value.
                        if (cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot)
                            cond.threshold = cn.Float("threshold");
                        tr.conditions.push_back(cond);
                    }
                }
                // Without conditions or exit time a transition would fire every frame.
                if (tr.conditions.empty() && !tr.exitTime)
                    tn.FailField("conditions", "at least one condition or an exitTime");
                (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
            }
        }
        // Transitions from "any" go ahead of those from a named state, and each group keeps its
        // file order: A to B, any to C, B to A is stored as any to C, A to B, B to A.
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        // The layer is moved away here, so `stateNamed`, which refers to it, must not be used
        // after this point.
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    // A relative path is taken from the assets folder. Normalizing lets "a/../b.json" and "b.json"
    // share a cache entry; it works on the text alone, so symbolic links are not resolved.
    const std::filesystem::path full =
        (file.is_absolute() ? file : platform::AssetsDir() / file).lexically_normal();
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string key = full.string();
    {
        // The lock covers only the lookup, not the reading of the file, so a slow load doesn't
        // hold up other callers. Two threads missing on the same file may both read it and get
        // separate objects; the later store stays in the cache.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto ctl = Read(asset::Node::Load(full), full.parent_path());
    std::lock_guard lock(mutex);
    // Reached only after a complete read, so a failed one leaves no entry. Entries are not
    // removed, so a cached controller stays alive and later changes to its file are not picked up.
    cache[key] = ctl;
    return ctl;
}

}  // namespace engine::anim
