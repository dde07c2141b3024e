// Registration and construction of the player's pawn.
#include "Corvellin/CVNPlayer.h"

Class* CVNPlayer::StaticClass() {
  static Class* C = ClassBuilder<CVNPlayer, Character>("/Script/Corvellin", "CVNPlayer", "Game")
                        .Prop("Camera", &CVNPlayer::Camera, CPF_Visible)
                        .Build();
  return C;
}

CVNPlayer::CVNPlayer() {
  PrimaryActorTick.bCanEverTick = true;
  Camera = CreateDefaultSubobject<CameraComponent>("Camera");
  Camera->SetupAttachment(GetRootComponent());
  Camera->bUsePawnControlRotation = true;
}

CVNPlayer::~CVNPlayer() = default;
