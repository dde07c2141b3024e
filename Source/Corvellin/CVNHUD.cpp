// The HUD: the director's texts and fades.
#include "Corvellin/CVNGameMode.h"

#include "Corvellin/CVNDirector.h"

Class* CVNHUD::StaticClass() {
  static Class* C = ClassBuilder<CVNHUD, HUD>("/Script/Corvellin", "CVNHUD", "Game").Build();
  return C;
}

CVNHUD::CVNHUD() = default;

CVNHUD::~CVNHUD() = default;
