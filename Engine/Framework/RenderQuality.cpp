// The quality levels the renderer's shadow and post-process passes follow.
#include "Framework/RenderQuality.h"

#include "Framework/GameUserSettings.h"
#include "Render/GLRenderer.h"

void ApplyRenderQuality(SceneView& view) {
  const GameUserSettings* settings = GameUserSettings::GetGameUserSettings();
  view.ShadowQuality = settings != nullptr ? settings->GetQualityLevels().ShadowQuality : 2;
  view.PostProcessQuality = settings != nullptr ? settings->GetQualityLevels().PostProcessQuality : 2;
}
