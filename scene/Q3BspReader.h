// The Quake 3 level reader of free-form meshes ("bsp", "q3bsp").
#pragma once

namespace scene {

class MeshReaderRegistry;

void RegisterQ3BspReader(MeshReaderRegistry& registry);

// Subdivisions per side of each curved sub-patch, for the loads that follow.
int Q3PatchLevel();
void SetQ3PatchLevel(int level);

} // namespace scene
