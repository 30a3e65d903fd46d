/*
 * Tracks component lifetimes and cross-references. Each component is listed in its owner's
 * FComponents, and FreeNotification links two components both ways through FFreeNotifies.
 * Destruction runs in three steps: the watchers are unlinked and notified, then the owned
 * components are deleted, then the component detaches from its owner, which receives opRemove.
 */
#include "Component.h"

#include <algorithm>

namespace scene {

namespace {
void Remove(std::vector<Component*>& list, Component* c)
{
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
} // namespace

Component::Component(Component* owner) : FOwner(owner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

Component::~Component()
{
    Destroying();
    // Tell everyone watching us, and stop watching them.
    while (!FFreeNotifies.empty()) {
        Component* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // Both directions are unlinked before the call, so a handler that calls
        // RemoveFreeNotification finds nothing left, and the loop still empties the list.
        Remove(other->FFreeNotifies, this);
        other->Notification(this, Operation::opRemove);
    }
    // Owned components go last first; each unlinks itself from us.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner) {
        Remove(FOwner->FComponents, this);
        FOwner->Notification(this, Operation::opRemove);
    }
}

void Component::SetDesigning(bool on)
{
    if (on)
        FState |= csDesigning;
    else
        FState &= static_cast<ComponentState>(~csDesigning);
}

void Component::Loaded() { FState &= static_cast<ComponentState>(~csLoading); }

void Component::FreeNotification(Component* other)
{
    if (!other || other == this)
        return;
    // Duplicates are skipped, so calling this twice still leaves one entry on each side.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
        FFreeNotifies.push_back(other);
    if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) == other->FFreeNotifies.end())
        other->FFreeNotifies.push_back(this);
}

void Component::RemoveFreeNotification(Component* other)
{
    if (other)
        Unlink(other);
}

void Component::Unlink(Component* other)
{
    Remove(FFreeNotifies, other);
    Remove(other->FFreeNotifies, this);
}

void Component::Notification(Component*, Operation) {}

} // namespace scene
