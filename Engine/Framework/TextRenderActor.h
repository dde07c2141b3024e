// Placed text: an actor around one text render component named "TextRender"
// (door signs, ticket displays).
#pragma once

#include "Framework/Actor.h"
#include "Framework/TextRenderComponent.h"

class TextRenderActor : public Actor {
  CVN_CLASS(TextRenderActor, Actor)
 public:
  TextRenderActor();
  ~TextRenderActor() override;
  TextRenderComponent* GetTextRender() const { return TextRender; }

 private:
  TextRenderComponent* TextRender = nullptr;
};
