// Anything a material can sample.
#include "Render/Texture.h"

#include "Render/RenderCommands.h"

Class* Texture::StaticClass() {
  static Class* C = ClassBuilder<Texture, Object>("/Script/Engine", "Texture", "Engine").Build();
  return C;
}

Texture::Texture() = default;
// The renderer frees what it made for this, and queued work that names it is dropped.
Texture::~Texture() { RenderCommands::ForgetResource(this); }
