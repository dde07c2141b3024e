// The local player's controller: input state, the view through the camera
// manager, the mouse cursor and the input mode.
#pragma once

#include <memory>

#include "Framework/Controller.h"
#include "Framework/PlayerInput.h"

class PlayerCameraManager;
class HUD;
class SWidget;

enum class InputMode { GameOnly, GameAndUI, UIOnly };

class PlayerController : public Controller {
  CVN_CLASS(PlayerController, Controller)
 public:
  PlayerController();
  ~PlayerController() override;

  void Tick(float deltaSeconds) override;
  void BeginPlay() override;

  // Input as the game reads it.
  bool IsInputKeyDown(const std::string& key) const;
  bool WasInputKeyJustPressed(const std::string& key) const;
  bool WasInputKeyJustReleased(const std::string& key) const;
  float GetInputAnalogKeyState(const std::string& key) const;
  void GetInputMouseDelta(float& deltaX, float& deltaY) const;
  PlayerInput& GetPlayerInput() { return Input; }
  const PlayerInput& GetPlayerInput() const { return Input; }

  // Where input goes; the game reads keys only outside UIOnly.
  void SetInputMode(InputMode mode, std::shared_ptr<SWidget> focus = nullptr);
  InputMode GetInputMode() const { return Mode; }
  const std::shared_ptr<SWidget>& GetFocusWidget() const { return FocusWidget; }
  bool bShowMouseCursor = false;

  PlayerCameraManager* PlayerCameraManagerActor = nullptr;
  PlayerCameraManager* GetPlayerCameraManager() const { return PlayerCameraManagerActor; }
  HUD* MyHUD = nullptr;
  HUD* GetHUD() const { return MyHUD; }

  // Turns the pawn to the control rotation as its settings ask.
  void UpdateRotation();

 private:
  PlayerInput Input;
  InputMode Mode = InputMode::GameOnly;
  std::shared_ptr<SWidget> FocusWidget;
};
