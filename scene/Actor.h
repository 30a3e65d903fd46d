// An animated mesh: the mesh of a model plus frames (vertex positions or skeleton poses)
// and named animations over ranges of frames, appended from further files. It shows its
// current frame, frame 0 unless told otherwise; nothing here plays animations.
#pragma once

#include "FreeForm.h"

#include <string>
#include <vector>

namespace scene {

class Actor;

struct Bone {
    std::string Name;
    int Parent = -1; // index of the parent bone; -1 for a root
};

struct BonePose {
    TAffineVector Position{0.0f};
    TVector Rotation{0.0f, 0.0f, 0.0f, 1.0f}; // unit quaternion x, y, z, w
};

struct ActorFrame {
    std::string Name;
    // Vertex animation: every mesh object's vertex positions, in mesh-object order.
    std::vector<std::vector<TAffineVector>> MeshVertices;
    // Skeletal animation: one pose per bone of the skeleton, relative to the parent bone.
    std::vector<BonePose> Bones;
};

struct ActorAnimation {
    std::string Name;
    int StartFrame = 0;
    int EndFrame = 0; // inclusive
    // Where it came from (the file it was read from).
    std::string Reference;
};

class ActorAnimations {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for a bad index.
    ActorAnimation& Items(int index);
    const ActorAnimation& Items(int index) const;
    // Exact name; the first match, or -1.
    int IndexOf(const std::string& name) const;
    void Add(ActorAnimation a) { FItems.push_back(std::move(a)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<ActorAnimation> FItems;
};

// What an actor reader delivers. A model file brings its mesh objects and may bring a
// skeleton, frames and animations; an animation file brings frames and animations (and
// the skeleton they animate). Animation frame numbers count within Frames.
struct ActorData {
    MeshObjectList MeshObjects;
    std::vector<Bone> Skeleton;
    std::vector<ActorFrame> Frames;
    std::vector<ActorAnimation> Animations;
};

// Fills data from the file; the actor is given for its material libraries and settings
// and is not to be changed. Raises on a file it cannot read.
using ActorReader = std::function<void(const std::string& fileName, Actor& actor, ActorData& data)>;

class ActorReaderRegistry : public FileReaderRegistry<ActorReader> {
public:
    static ActorReaderRegistry& Instance();
};

class Actor : public FreeForm {
public:
    static constexpr const char* ClassName = "Actor";
    const char* GetClassName() const override { return ClassName; }

    // Reads a model with the actor reader of its extension, or else with the mesh reader
    // (a model without frames). Replaces mesh, skeleton and frames, discards every
    // animation before taking the file's own, and shows frame 0. On any failure the actor
    // keeps what it held.
    void LoadFromFile(const std::string& fileName) override;
    // Appends the frames and animations of an animation file (actor readers only).
    // Returns the index of the first animation added.
    int AddDataFromFile(const std::string& fileName);
    // Appends data's frames after the existing ones and its animations after the existing
    // ones, their frame numbers moved accordingly; reference names the source of the
    // animations that do not name one. Raises EReadError, appending nothing, when the
    // data does not fit this model. Returns the index of the first animation added.
    int AddAnimationsFrom(const ActorData& data, const std::string& reference = {});

    const std::vector<Bone>& Skeleton() const { return FSkeleton; }
    const std::vector<ActorFrame>& Frames() const { return FFrames; }
    int FrameCount() const { return static_cast<int>(FFrames.size()); }
    ActorAnimations& Animations() { return FAnimations; }
    const ActorAnimations& Animations() const { return FAnimations; }
    void ClearAnimations() { FAnimations.Clear(); }

    // Keeps the root bones where they stand in the animation's start frame through to its
    // end frame, so playing it does not carry the model away. Raises EListError for
    // a bad index.
    void MakeSkeletalTranslationStatic(int animationIndex);

    int CurrentFrame() const { return FCurrentFrame; }
    // Clamped to the frames there are.
    void SetCurrentFrame(int frame);

    // What centring moved the model by; vertex frames are moved with it, skeleton poses
    // are not (add it after skinning).
    const TAffineVector& CenteringOffset() const { return FCenteringOffset; }

protected:
    void TranslateGeometry(const TAffineVector& delta) override;

private:
    void Commit(ActorData&& data, const std::string& fileName);

    std::vector<Bone> FSkeleton;
    std::vector<ActorFrame> FFrames;
    ActorAnimations FAnimations;
    int FCurrentFrame = 0;
    TAffineVector FCenteringOffset{0.0f};
};

} // namespace scene
