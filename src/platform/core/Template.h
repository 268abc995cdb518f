#pragma once
// A template (prefab): a named recipe that builds a ready object tree. Copies are made with
// Instantiate; a hidden prototype copy can be read for the values the template carries.

#include <functional>
#include <string>
#include <utility>

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string templateName, Builder builder) : name_(std::move(templateName)), build_(std::move(builder)) {}

    // The name copies are given.
    const std::string& name() const { return name_; }
    // False for an empty template (nothing to build).
    bool valid() const { return static_cast<bool>(build_); }
    // Fills root (already named after the template) with children and components.
    void Build(GameObject& root) const { build_(root); }
    // A copy built once and kept inactive outside every scene, for reading template values;
    // its components never wake. Null for an empty template.
    GameObject* Prototype() const;
    // Frees every prototype (engine shutdown); the next Prototype() builds a fresh one.
    static void FreePrototypes();

private:
    std::string name_;
    Builder build_;
    mutable GameObject* prototype_ = nullptr;
    mutable unsigned prototypeEpoch_ = 0;  // prototypes older than the holder's epoch are gone
};
