// The component model: components with an owner that frees them, a name, state flags,
// a loaded call, and free notification between components that refer to each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene {

enum ComponentStateFlag : std::uint8_t {
    csDesigning = 1 << 0,
    csLoading = 1 << 1,
    csDestroying = 1 << 2,
};
using ComponentState = std::uint8_t;

enum class Operation { opInsert, opRemove };

class Component {
public:
    // The owner, when given, frees this component when it is itself destroyed.
    explicit Component(Component* owner = nullptr);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    Component* Components(int i) const { return FComponents.at(static_cast<std::size_t>(i)); }

    ComponentState State() const { return FState; }
    bool Designing() const { return FState & csDesigning; }
    void SetDesigning(bool on);
    // The host marks a component as loading while it sets the stored properties,
    // then calls Loaded.
    void BeginLoading() { FState |= csLoading; }
    virtual void Loaded();

    // Both components are told (Notification with opRemove) when the other is destroyed.
    void FreeNotification(Component* other);
    void RemoveFreeNotification(Component* other);

protected:
    virtual void Notification(Component* component, Operation operation);
    // Derived destructors call this first, so code they run sees the destroying state.
    void Destroying() { FState |= csDestroying; }

private:
    void Unlink(Component* other);

    Component* FOwner;
    std::string FName;
    ComponentState FState = 0;
    std::vector<Component*> FComponents;
    std::vector<Component*> FFreeNotifies;
};

} // namespace scene
