// How the scene's lights become the light of a frame: the sun and the moon
// from the directional lights, the local lights at the strengths the levels
// give them, and the sky, fog and ambient that follow the sun's height.
#pragma once

#include <vector>

#include "Render/RenderScene.h"
#include "Render/SceneDraw.h"

namespace LightingModel {

// The first directional light that is not the moon is the sun; a scene without one has no
// sunlight (an indoor level must not be lit from above).
void Build(const std::vector<RenderLight>& lights, SceneLighting& out);

}  // namespace LightingModel
