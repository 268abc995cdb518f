#pragma once
// A template (prefab): a named recipe that builds a ready object tree. Copies are made with
// Instantiate; a hidden prototype copy can be read for the values the template carries.

#include <functional>
#include <string>

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string templateName, Builder builder) : name_(std::move(templateName)), build_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(build_); }
    // Fills root (already named after the template) with children and components.
    void Build(GameObject& root) const { build_(root); }
    // A copy built once and kept inactive outside every scene, for reading template values.
    GameObject* Prototype() const;

private:
    std::string name_;
    Builder build_;
    mutable GameObject* prototype_ = nullptr;
};
