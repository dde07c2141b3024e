// The quality levels the renderer's shadow and post-process passes follow,
// read from the player's engine settings.
#pragma once

struct SceneView;

// Sets the view's shadow and post-process levels from the engine's user settings (High when
// there are none).
void ApplyRenderQuality(SceneView& view);
