// The component model: components with a name and an owner.
#pragma once

#include <string>

namespace scene {

class Component {
public:
    explicit Component(Component* owner = nullptr) : FOwner(owner) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    // Called once after the host has set every stored property.
    virtual void Loaded() {}

private:
    Component* FOwner;
    std::string FName;
};

} // namespace scene
