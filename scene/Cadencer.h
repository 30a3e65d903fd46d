// The frame clock: its host (the client's idle loop, or a headless loop) calls Progress
// with each frame's elapsed time; while enabled it advances its time and raises OnProgress.
#pragma once

#include "Component.h"

#include <functional>

namespace scene {

class Scene;

using TProgressEvent = std::function<void(Component* Sender, double deltaTime, double newTime)>;

class Cadencer : public Component {
public:
    explicit Cadencer(Component* owner = nullptr);
    ~Cadencer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on) { FEnabled = on; }

    // The scene this clock drives; forgotten when that scene is destroyed.
    scene::Scene* GetScene() const { return FScene; }
    void SetScene(scene::Scene* scene);

    const TProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TProgressEvent handler) { FOnProgress = std::move(handler); }

    // Seconds of frame time accumulated while enabled.
    double CurrentTime() const { return FCurrentTime; }
    void SetCurrentTime(double t) { FCurrentTime = t; }

    // One frame of deltaTime seconds. Does nothing while disabled, in design mode, or
    // when called again from inside its own progress event.
    void Progress(double deltaTime);

    // Whether the host should keep producing frames for it.
    bool WantsFrames() const { return FEnabled && !Designing(); }

protected:
    void Notification(Component* component, Operation operation) override;

private:
    bool FEnabled = true;
    bool FInProgress = false;
    scene::Scene* FScene = nullptr;
    TProgressEvent FOnProgress;
    double FCurrentTime = 0.0;
};

} // namespace scene
