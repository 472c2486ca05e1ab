#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/anim/JsonFields.h"
#include "engine/platform/Paths.h"

namespace engine::anim {

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {

ParameterType ParseType(const std::string& t, const std::string& file, const std::string& field) {
    if (t == "trigger") return ParameterType::Trigger;
    if (t == "bool") return ParameterType::Bool;
    if (t == "float") return ParameterType::Float;
    if (t == "int") return ParameterType::Int;
    throw AnimAssetError(file, field,
                         "expected \"trigger\", \"bool\", \"float\" or \"int\", got \"" + t + "\"");
}

ConditionMode ParseMode(const std::string& m, ParameterType type, const std::string& file,
                        const std::string& field) {
    const bool flag = type == ParameterType::Trigger || type == ParameterType::Bool;
    if (m == "if" && flag) return ConditionMode::If;
    if (m == "ifNot" && type == ParameterType::Bool) return ConditionMode::IfNot;
    if (!flag) {
        if (m == "greater") return ConditionMode::Greater;
        if (m == "less") return ConditionMode::Less;
        if (m == "equals" && type == ParameterType::Int) return ConditionMode::Equals;
        if (m == "notEqual" && type == ParameterType::Int) return ConditionMode::NotEqual;
    }
    const char* expected = type == ParameterType::Trigger ? "expected \"if\" for a trigger"
                           : type == ParameterType::Bool  ? "expected \"if\" or \"ifNot\" for a bool"
                           : type == ParameterType::Float
                               ? "expected \"greater\" or \"less\" for a float"
                               : "expected \"greater\", \"less\", \"equals\" or \"notEqual\" for an int";
    throw AnimAssetError(file, field, std::string(expected) + ", got \"" + m + "\"");
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                       const std::string& file,
                                                                       const std::filesystem::path& baseDir) {
    using namespace json;
    if (!j.is_object()) throw AnimAssetError(file, "(file)", "expected a JSON object");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->sourceFile = file;
    ctl->name = StringOr(j, "name", std::filesystem::path(file).stem().string(), file, "");

    const auto& params = Array(j, "parameters", false, file, "");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string where = Index("", "parameters", i);
        AnimatorParameter p;
        p.name = String(params[i], "name", file, where);
        if (p.name.empty()) throw AnimAssetError(file, where + "name", "expected a parameter name");
        if (ctl->FindParameter(p.name) >= 0)
            throw AnimAssetError(file, where + "name",
                                 "expected a unique name, \"" + p.name + "\" is repeated");
        p.type = ParseType(String(params[i], "type", file, where), file, where + "type");
        if (params[i].contains("default")) {
            const auto& d = params[i].at("default");
            if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) {
                if (!d.is_boolean()) throw AnimAssetError(file, where + "default", "expected true or false");
                p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            } else {
                if (!d.is_number()) throw AnimAssetError(file, where + "default", "expected a number");
                if (p.type == ParameterType::Int && !d.is_number_integer())
                    throw AnimAssetError(file, where + "default", "expected a whole number");
                p.defaultValue = d.get<float>();
            }
        }
        ctl->parameters.push_back(p);
    }

    std::map<std::string, std::shared_ptr<const AnimationClip>> clipsByFile;
    const auto& layers = Array(j, "layers", true, file, "");
    if (layers.empty()) throw AnimAssetError(file, "layers", "expected at least one layer");
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::string lw = Index("", "layers", l);
        AnimatorLayer layer;
        layer.name = StringOr(layers[l], "name", "Layer " + std::to_string(l), file, lw);
        layer.weight = NonNegative(layers[l], "weight", 1, false, file, lw);
        if (layer.weight > 1) throw AnimAssetError(file, lw + "weight", "expected a weight between 0 and 1");

        const auto& states = Array(layers[l], "states", true, file, lw);
        if (states.empty()) throw AnimAssetError(file, lw + "states", "expected at least one state");
        for (size_t s = 0; s < states.size(); ++s) {
            const std::string sw = Index(lw, "states", s);
            AnimatorState st;
            st.name = String(states[s], "name", file, sw);
            if (st.name.empty()) throw AnimAssetError(file, sw + "name", "expected a state name");
            if (layer.FindState(st.name) >= 0)
                throw AnimAssetError(file, sw + "name",
                                     "expected a unique state name, \"" + st.name + "\" is repeated");
            auto loadClip = [&](const std::string& clipFile, const std::string& field) {
                auto it = clipsByFile.find(clipFile);
                if (it == clipsByFile.end()) {
                    const std::filesystem::path p = baseDir / clipFile;
                    if (!std::filesystem::exists(p))
                        throw AnimAssetError(file, field,
                                             "expected an existing clip file, " + p.string() + " not found");
                    it = clipsByFile.emplace(clipFile, AnimationClip::Load(p)).first;
                    ctl->animationClips.push_back(it->second);
                }
                return it->second;
            };
            const std::string clipFile = StringOr(states[s], "clip", "", file, sw);
            if (!clipFile.empty()) st.clip = loadClip(clipFile, sw + "clip");
            if (states[s].contains("blend")) {
                const std::string bw = sw + "blend.";
                if (st.clip)
                    throw AnimAssetError(file, bw, "expected either \"clip\" or \"blend\", not both");
                const auto& b = Field(states[s], "blend", file, sw);
                BlendTree tree;
                auto floatParam = [&](const char* key) {
                    const std::string pname = String(b, key, file, bw);
                    const int i = ctl->FindParameter(pname);
                    if (i < 0 || ctl->parameters[static_cast<size_t>(i)].type != ParameterType::Float)
                        throw AnimAssetError(file, bw + key,
                                             "expected the name of a float parameter, got \"" + pname + "\"");
                    return i;
                };
                tree.parameterX = floatParam("x");
                tree.parameterY = floatParam("y");
                const auto& motions = Array(b, "motions", true, file, bw);
                if (motions.empty())
                    throw AnimAssetError(file, bw + "motions", "expected at least one motion");
                for (size_t m = 0; m < motions.size(); ++m) {
                    const std::string mw = Index(bw, "motions", m);
                    BlendMotion motion;
                    motion.clip = loadClip(String(motions[m], "clip", file, mw), mw + "clip");
                    const auto& at = Field(motions[m], "at", file, mw);
                    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                        throw AnimAssetError(file, mw + "at", "expected [x, y]");
                    motion.x = at[0].get<float>();
                    motion.y = at[1].get<float>();
                    tree.motions.push_back(std::move(motion));
                }
                st.blend = std::move(tree);
            }
            st.speed = NumberOr(states[s], "speed", 1, file, sw);
            st.loop = BoolOr(states[s], "loop", false, file, sw);
            layer.states.push_back(std::move(st));
        }
        const std::string def = String(layers[l], "defaultState", file, lw);
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0)
            throw AnimAssetError(file, lw + "defaultState",
                                 "expected a state of the layer, got \"" + def + "\"");

        std::vector<AnimatorTransition> fromAny, fromState;
        const auto& transitions = Array(layers[l], "transitions", false, file, lw);
        for (size_t t = 0; t < transitions.size(); ++t) {
            const std::string tw = Index(lw, "transitions", t);
            AnimatorTransition tr;
            const std::string from = String(transitions[t], "from", file, tw);
            if (from == "any") {
                tr.from = -1;
            } else {
                tr.from = layer.FindState(from);
                if (tr.from < 0)
                    throw AnimAssetError(file, tw + "from",
                                         "expected a state of the layer or \"any\", got \"" + from + "\"");
            }
            const std::string to = String(transitions[t], "to", file, tw);
            tr.to = layer.FindState(to);
            if (tr.to < 0)
                throw AnimAssetError(file, tw + "to", "expected a state of the layer, got \"" + to + "\"");
            tr.duration = NonNegative(transitions[t], "duration", 0, false, file, tw);
            if (transitions[t].contains("exitTime"))
                tr.exitTime = NonNegative(transitions[t], "exitTime", 0, true, file, tw);
            tr.canTransitionToSelf = BoolOr(transitions[t], "canTransitionToSelf", false, file, tw);
            const auto& conds = Array(transitions[t], "conditions", false, file, tw);
            for (size_t c = 0; c < conds.size(); ++c) {
                const std::string cw = Index(tw, "conditions", c);
                TransitionCondition cond;
                const std::string pname = String(conds[c], "parameter", file, cw);
                cond.parameter = ctl->FindParameter(pname);
                if (cond.parameter < 0)
                    throw AnimAssetError(file, cw + "parameter",
                                         "expected a declared parameter, got \"" + pname + "\"");
                const ParameterType type = ctl->parameters[static_cast<size_t>(cond.parameter)].type;
                cond.mode = ParseMode(StringOr(conds[c], "mode", "if", file, cw), type, file, cw + "mode");
                if (cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot)
                    cond.threshold = Number(conds[c], "threshold", file, cw);
                tr.conditions.push_back(cond);
            }
            // Without conditions or exit time a transition would fire every frame.
            if (tr.conditions.empty() && !tr.exitTime)
                throw AnimAssetError(file, tw + "conditions",
                                     "expected at least one condition or an exitTime");
            (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
        }
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    const std::filesystem::path full =
        (file.is_absolute() ? file : platform::AssetsDir() / file).lexically_normal();
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string key = full.string();
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto ctl = FromJson(json::ReadFile(full), key, full.parent_path());
    std::lock_guard lock(mutex);
    cache[key] = ctl;
    return ctl;
}

}  // namespace engine::anim
