/*
 * Loads, extends and poses an Actor. LoadFromFile reads into a local ActorData through the actor
 * reader registry, or the mesh registry for still models, checks it with CheckFits and only then
 * lets Commit replace mesh objects, skeleton, frames and animations. AddAnimationsFrom checks
 * incoming data against the current mesh and skeleton before appending, renumbering frames after
 * the existing ones and moving vertex frames by the centring offset that TranslateGeometry
 * accumulates. SetCurrentFrame copies a vertex frame into the mesh objects.
 */
#include "Actor.h"

#include "AssimpReaders.h"

#include "Rtl.h"

#include <algorithm>
#include <stdexcept>

namespace scene {

namespace {

// Raises EReadError naming the file or reference the data came from and what does not fit.
[[noreturn]] void RaiseMisfit(const std::string& reference, const std::string& what)
{
    throw EReadError(Format("Animation data of \"%s\" does not fit the model: %s", reference.c_str(), what.c_str()));
}

// Whether frames, skeleton and animations of data agree with a mesh and a bone count.
void CheckFits(const ActorData& data, const MeshObjectList& mesh, std::size_t boneCount, const std::string& reference)
{
    // Each parent must be -1 or another bone's index; a bone cannot be its own parent.
    for (std::size_t b = 0; b < data.Skeleton.size(); ++b) {
        const int parent = data.Skeleton[b].Parent;
        if (parent < -1 || parent >= static_cast<int>(data.Skeleton.size()) || parent == static_cast<int>(b))
            RaiseMisfit(reference, Format("bone %zu has the parent %d", b, parent));
    }
    for (std::size_t f = 0; f < data.Frames.size(); ++f) {
        const ActorFrame& frame = data.Frames[f];
        // A frame without vertex positions is a skeletal frame and skips this test; one with them
        // must give every mesh object exactly its vertex count, since Commit and SetCurrentFrame
        // copy them over whole.
        if (!frame.MeshVertices.empty()) {
            if (frame.MeshVertices.size() != static_cast<std::size_t>(mesh.Count()))
                RaiseMisfit(reference, Format("frame %zu has %zu mesh objects where the model has %d", f,
                                              frame.MeshVertices.size(), mesh.Count()));
            for (int i = 0; i < mesh.Count(); ++i)
                if (frame.MeshVertices[static_cast<std::size_t>(i)].size() != mesh.Items(i)->Vertices.size())
                    RaiseMisfit(reference, Format("frame %zu has %zu vertices in mesh object %d where the model has %zu",
                                                  f, frame.MeshVertices[static_cast<std::size_t>(i)].size(), i,
                                                  mesh.Items(i)->Vertices.size()));
        }
        if (!frame.Bones.empty() && frame.Bones.size() != boneCount)
            RaiseMisfit(reference,
                        Format("frame %zu has %zu bones where the skeleton has %zu", f, frame.Bones.size(), boneCount));
    }
    // Ranges are inclusive: with 10 frames an animation may span 0 to 9, while 5 to 4 or 3 to 10
    // are refused.
    const int frames = static_cast<int>(data.Frames.size());
    for (const ActorAnimation& a : data.Animations)
        if (a.StartFrame < 0 || a.EndFrame < a.StartFrame || a.EndFrame >= frames)
            RaiseMisfit(reference, Format("animation \"%s\" spans frames %d to %d of %d", a.Name.c_str(), a.StartFrame,
                                          a.EndFrame, frames));
}

} // namespace

ActorAnimation& ActorAnimations::Items(int index)
{
    if (index < 0 || index >= Count())
        throw EListError("Índice de animação fora dos limites: " + std::to_string(index));
    return FItems[static_cast<std::size_t>(index)];
}

const ActorAnimation& ActorAnimations::Items(int index) const
{
    return const_cast<ActorAnimations*>(this)->Items(index);
}

int ActorAnimations::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// The function-local static is built once, on the first call, and the lambda registers the assimp
// actor readers before any caller gets the registry.
ActorReaderRegistry& ActorReaderRegistry::Instance()
{
    // The standard readers are there from the first use on.
    static ActorReaderRegistry registry = [] {
        ActorReaderRegistry r;
        RegisterAssimpActorReaders(r);
        return r;
    }();
    return registry;
}

void Actor::LoadFromFile(const std::string& fileName)
{
    const auto* entry = ActorReaderRegistry::Instance().FindForFile(fileName);
    // The reader fills a separate ActorData, so the actor is untouched until the data has passed
    // CheckFits; a throw from the reader or the check leaves it as it was.
    if (entry && entry->Read) {
        ActorData data;
        entry->Read(fileName, *this, data);
        // Checked against the data's own mesh objects and skeleton, not the actor's, because
        // Commit replaces both.
        CheckFits(data, data.MeshObjects, data.Skeleton.size(), fileName);
        Commit(std::move(data), fileName);
        return;
    }
    // A still model: the mesh reader fills the node itself.
    const auto* meshEntry = MeshReaderRegistry::Instance().FindForFile(fileName);
    if (!meshEntry || !meshEntry->Read)
        RaiseNoReader(fileName);
    // The mesh reader writes into the node's own list, so the old objects are set aside, an empty
    // list put in, and the old list restored if reading throws.
    MeshObjectList previous = std::move(MeshObjects());
    MeshObjects() = MeshObjectList();
    try {
        meshEntry->Read(fileName, *this);
    } catch (...) {
        MeshObjects() = std::move(previous);
        throw;
    }
    // Commit with only mesh objects leaves skeleton and frames empty and drops every animation.
    ActorData rest;
    rest.MeshObjects = std::move(MeshObjects());
    Commit(std::move(rest), fileName);
}

// Takes over data wholesale; animations without a Reference are credited to fileName. The centring
// offset returns to zero because the geometry is new, and TranslateGeometry adds to it from here
// on.
void Actor::Commit(ActorData&& data, const std::string& fileName)
{
    MeshObjects() = std::move(data.MeshObjects);
    FSkeleton = std::move(data.Skeleton);
    FFrames = std::move(data.Frames);
    FAnimations.Clear();
    for (ActorAnimation& a : data.Animations) {
        if (a.Reference.empty())
            a.Reference = fileName;
        FAnimations.Add(std::move(a));
    }
    FCenteringOffset = TAffineVector(0.0f);
    FCurrentFrame = 0;
    // The mesh shows frame 0, whatever pose the file's mesh was stored in.
    if (!FFrames.empty() && !FFrames.front().MeshVertices.empty())
        for (int i = 0; i < MeshObjects().Count(); ++i)
            MeshObjects().Items(i)->Vertices = FFrames.front().MeshVertices[static_cast<std::size_t>(i)];
    FinishLoad();
}

int Actor::AddDataFromFile(const std::string& fileName)
{
    const auto* entry = ActorReaderRegistry::Instance().FindForFile(fileName);
    if (!entry || !entry->Read)
        RaiseNoReader(fileName);
    ActorData data;
    entry->Read(fileName, *this, data);
    return AddAnimationsFrom(data, fileName);
}

int Actor::AddAnimationsFrom(const ActorData& data, const std::string& reference)
{
    // Skeletons are compared by size only, and data is accepted when either side has none.
    // Example: a model of 20 bones refuses data with 18.
    if (!FSkeleton.empty() && !data.Skeleton.empty() && data.Skeleton.size() != FSkeleton.size())
        RaiseMisfit(reference, Format("its skeleton has %zu bones where the model's has %zu", data.Skeleton.size(),
                                      FSkeleton.size()));
    // An animation may come before any skeleton did (a model without bones of its own).
    const std::size_t bones = FSkeleton.empty() ? data.Skeleton.size() : FSkeleton.size();
    CheckFits(data, MeshObjects(), bones, reference);

    if (FSkeleton.empty())
        FSkeleton = data.Skeleton;
    // Incoming frame numbers shift by the frames already held: with 10 frames present, an
    // animation over frames 0 to 4 of data becomes 10 to 14.
    const int firstFrame = FrameCount();
    const int firstAnimation = FAnimations.Count();
    // Each frame is copied, since data is const, then moved by the centring offset: with an offset
    // of (-2, 0, 0) a file vertex at (5, 1, 0) is stored as (3, 1, 0), where the centred mesh has
    // it.
    for (ActorFrame frame : data.Frames) {
        // Vertex frames come in file coordinates; the model may have been centred.
        for (auto& vertices : frame.MeshVertices)
            for (TAffineVector& v : vertices)
                v += FCenteringOffset;
        FFrames.push_back(std::move(frame));
    }
    for (ActorAnimation a : data.Animations) {
        a.StartFrame += firstFrame;
        a.EndFrame += firstFrame;
        if (a.Reference.empty())
            a.Reference = reference;
        FAnimations.Add(std::move(a));
    }
    StructureChanged();
    return firstAnimation;
}

void Actor::MakeSkeletalTranslationStatic(int animationIndex)
{
    // The index is checked before anything else, so a bad index raises even when there are no
    // frames.
    const ActorAnimation& a = FAnimations.Items(animationIndex);
    if (FFrames.empty())
        return;
    // Start and end are clamped into the frames there are, so a range past the last frame stops at
    // it.
    const int last = FrameCount() - 1;
    const int start = std::clamp(a.StartFrame, 0, last);
    const int end = std::clamp(a.EndFrame, 0, last);
    std::vector<std::size_t> roots;
    for (std::size_t b = 0; b < FSkeleton.size(); ++b)
        if (FSkeleton[b].Parent < 0)
            roots.push_back(b);
    if (FSkeleton.empty())
        roots.push_back(0); // poses without a skeleton: the first bone leads
    // A copy, so the reference poses stay fixed while frames are written.
    const std::vector<BonePose> reference = FFrames[static_cast<std::size_t>(start)].Bones;
    // Each later frame of the range takes the start frame's root positions; rotations and all
    // non-root bones keep their values. Example: a range of 2 to 5 sets frames 3, 4 and 5. Roots
    // beyond a frame's pose count are skipped.
    for (int f = start + 1; f <= end; ++f) {
        std::vector<BonePose>& poses = FFrames[static_cast<std::size_t>(f)].Bones;
        for (std::size_t r : roots)
            if (r < poses.size() && r < reference.size())
                poses[r].Position = reference[r].Position;
    }
    StructureChanged();
}

void Actor::SetCurrentFrame(int frame)
{
    // No frames gives 0; otherwise the frame is clamped, so 9 with five frames gives 4. An
    // unchanged frame returns without MeshChanged. Skeletal frames carry no vertex positions and
    // leave the mesh as it is, though MeshChanged is still signalled.
    frame = FFrames.empty() ? 0 : std::clamp(frame, 0, FrameCount() - 1);
    if (frame == FCurrentFrame)
        return;
    FCurrentFrame = frame;
    const ActorFrame& f = FFrames[static_cast<std::size_t>(frame)];
    if (!f.MeshVertices.empty())
        for (int i = 0; i < MeshObjects().Count(); ++i)
            MeshObjects().Items(i)->Vertices = f.MeshVertices[static_cast<std::size_t>(i)];
    MeshChanged();
}

// Moves the base mesh and every vertex frame by the same delta and adds delta to the centring
// offset, which AddAnimationsFrom applies to frames read later; skeleton poses are not moved.
void Actor::TranslateGeometry(const TAffineVector& delta)
{
    FreeForm::TranslateGeometry(delta);
    for (ActorFrame& frame : FFrames)
        for (auto& vertices : frame.MeshVertices)
            for (TAffineVector& v : vertices)
                v += delta;
    FCenteringOffset += delta;
}

} // namespace scene
