// The placed text actor.
#include "Framework/TextRenderActor.h"

// Builds the actor class once, on first request, and gives each instance its own text component as
// the root.
Class* TextRenderActor::StaticClass() {
  static Class* C = ClassBuilder<TextRenderActor, Actor>("/Script/Engine", "TextRenderActor", "Engine").Build();
  return C;
}

TextRenderActor::TextRenderActor() {
  TextRender = CreateDefaultSubobject<TextRenderComponent>("TextRender");
  SetRootComponent(TextRender);
}

TextRenderActor::~TextRenderActor() = default;
