// Small meshes and reader registrations shared by the mesh tests.
#pragma once

#include "Actor.h"
#include "FreeForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

inline std::unique_ptr<scene::MeshObject> MakeMeshObject(std::vector<TAffineVector> vertices,
                                                         std::vector<std::uint32_t> indices,
                                                         std::string material = "m")
{
    auto mo = std::make_unique<scene::MeshObject>();
    mo->Vertices = std::move(vertices);
    mo->AddFaceGroup(std::move(material)).VertexIndices = std::move(indices);
    return mo;
}

// A square in the local z = 0 plane, from -half to half on x and y.
inline std::unique_ptr<scene::MeshObject> MakeSquare(float half)
{
    return MakeMeshObject({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}},
                          {0, 1, 2, 0, 2, 3});
}

// Registers a reader for one extension for the life of the object.
template <class Registry>
class ScopedReader {
public:
    template <class Reader>
    ScopedReader(std::string extension, Reader reader) : FExtension(std::move(extension))
    {
        Registry::Instance().Register(FExtension, "test", std::move(reader));
    }
    ~ScopedReader() { Registry::Instance().Unregister(FExtension); }
    ScopedReader(const ScopedReader&) = delete;
    ScopedReader& operator=(const ScopedReader&) = delete;

private:
    std::string FExtension;
};
using ScopedMeshReader = ScopedReader<scene::MeshReaderRegistry>;
using ScopedActorReader = ScopedReader<scene::ActorReaderRegistry>;

inline void ExpectNear(const TAffineVector& actual, const TAffineVector& expected, float tol = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

} // namespace fixtures
