/*
 * Implements the frame clock. SetScene keeps a two-way free notification with the scene it drives,
 * so that Notification can clear the pointer when that scene is destroyed. Progress adds each
 * frame's time and calls the progress handler, and it refuses to run again while that handler is
 * still running.
 */
#include "Cadencer.h"

#include "Scene.h"

namespace scene {

Cadencer::Cadencer(Component* owner) : Component(owner) {}

Cadencer::~Cadencer() { Destroying(); }

void Cadencer::SetScene(scene::Scene* scene)
{
    if (scene == FScene)
        return;
    // The old link is dropped first, so that destroying the previous scene no longer notifies this
    // clock.
    if (FScene)
        RemoveFreeNotification(FScene);
    FScene = scene;
    if (FScene)
        FreeNotification(FScene);
}

void Cadencer::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    if (operation == Operation::opRemove && component == FScene)
        FScene = nullptr;
}

void Cadencer::Progress(double deltaTime)
{
    if (!WantsFrames() || FInProgress)
        return;
    FInProgress = true;
    FCurrentTime += deltaTime;
    // Clears FInProgress when the scope ends, even if the handler throws, so later frames are not
    // blocked.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FInProgress};
    // A copy, so a handler may replace itself.
    if (const TProgressEvent handler = FOnProgress)
        handler(this, deltaTime, FCurrentTime);
}

} // namespace scene
