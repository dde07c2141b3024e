// A place where the player can use, hear, climb or be carried somewhere.
// It only carries data; the director reads it.
#pragma once

#include <string>

#include "Framework/Actor.h"

class CVNSpot : public Actor {
  CVN_CLASS(CVNSpot, Actor)
 public:
  CVNSpot();
  ~CVNSpot() override;

  // What using the spot does: a plain word ("mailbox") or a prefix and an
  // argument ("door:/Game/Dream/Pasture", "say:...", "ladder:top=4;warp=...").
  std::string Id;
  // Shown after "E    " while the spot is the prompt's target.
  std::string Prompt;
  // Reach in centimetres.
  float Radius = 130.0f;
  // Beyond a short distance the player must face the spot to get its prompt.
  bool bNeedFacing = true;
};
