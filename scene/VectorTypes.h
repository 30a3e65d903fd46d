// Vector, colour, matrix and box types of the scene layer.
//
// Matrices use the row-vector convention: a point p is transformed as p' = p x M.
// A TMatrix m stores row i of that matrix in m[i] (glm's column i), so the memory
// layout matches the row-vector matrix and p x M is computed as m * vec4(p, 1).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

using TAffineVector = glm::vec3;
using TVector3f = TAffineVector;
using TVector = glm::vec4;
using TColorVector = glm::vec4; // red, green, blue, alpha, each 0..1
using TMatrix = glm::mat4;

// A list of points; each run of three consecutive points is one triangle.
using TAffineVectorList = std::vector<TAffineVector>;

// Axis-aligned box in its owner's local frame: minimum corner, then maximum corner.
struct TAABB {
    TAffineVector min{0.0f};
    TAffineVector max{0.0f};
};
static_assert(sizeof(TAABB) == 24, "a box is six 32-bit floats");
