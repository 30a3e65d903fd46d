// Model readers built on the Open Asset Import Library (assimp):
//  - free-form meshes from 3D Studio files ("3ds", "prj"), in the file's own coordinates,
//    one mesh object per 3DS object, face groups per material, the materials added to the
//    node's library;
//  - actor models: "md2" and "md3" (the first frame, no animation), "md5mesh" and "smd"
//    (bind-pose mesh, skeleton, and the frames of any animation the file holds);
//  - actor animation files for Actor::AddDataFromFile: "md5anim" and animation-only "smd".
//
// Every reader keeps the file's axes (assimp's conversion to its y-up frame is undone),
// and gives texture coordinates with (0, 0) at the top-left of the picture, the way an
// Image stores its rows and Quake 3 levels store their coordinates.
#pragma once

#include <string>

namespace scene {

class Actor;
class FreeForm;
class MeshReaderRegistry;
class ActorReaderRegistry;
struct ActorData;

void RegisterAssimpReaders(MeshReaderRegistry& meshes, ActorReaderRegistry& actors);
// Each registry on its own, so that either can register its readers when first used
// without reaching for the other.
void RegisterAssimpMeshReaders(MeshReaderRegistry& meshes);
void RegisterAssimpActorReaders(ActorReaderRegistry& actors);

// The readers themselves, as registered. A file they cannot read raises EReadError naming
// it and giving assimp's reason, or the reader's own when the file's counts, offsets or
// indices would lead assimp's loader astray (those are checked before it reads).
void Read3dsMesh(const std::string& fileName, FreeForm& mesh);
// An animation file brings frames and animations whose skeleton must fit the actor's, when
// it has one: the same number of bones, each of the actor's bones present by name with a
// parent of the same name (or a root where the actor's is a root). Its poses are then given
// in the actor's bone order. A misfit raises EReadError naming the file and the bone.
void ReadAssimpActor(const std::string& fileName, Actor& actor, ActorData& data);

} // namespace scene
