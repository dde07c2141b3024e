// The pause menu and the small builders it is made of: option buttons whose
// mark follows the live value, labelled rows and steppers. Widgets hold no
// settings; every shown value is read again each frame.
#include <cmath>

#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/GameUserSettings.h"
#include "Framework/GameViewportClient.h"
#include "Framework/GameplayStatics.h"
#include "Framework/KismetSystemLibrary.h"
#include "Framework/PlayerController.h"
#include "Framework/SoundEngine.h"
#include "UI/CoreStyle.h"
#include "UI/SBorder.h"
#include "UI/SBox.h"
#include "UI/SButton.h"
#include "UI/SHorizontalBox.h"
#include "UI/STextBlock.h"
#include "UI/SVerticalBox.h"

namespace {

// Builds the pause menu as one column of rows, shows it over the game and takes it down again.
// Each row pairs a function that reads the present value with one that changes it, so a change
// made elsewhere shows up without refreshing anything. Quality and frame cap are stored in the
// engine's user settings; the director keeps the rest through SaveSettings, with mouse sensitivity
// living on the player. OpenPauseMenu notes the state it interrupts and ClosePauseMenu returns to
// it, so the two must stay paired. PauseWidget is both the handle for removal and the sign that a
// menu is open.
const LinearColor kBright(0.92f, 0.93f, 0.96f, 1);
const LinearColor kDim(0.6f, 0.63f, 0.7f, 1);

// The fonts of the menu: titles, labels and the smaller option text.
SlateFontInfo TitleFont() { return CoreStyle::GetDefaultFont("Italic", 34); }
SlateFontInfo LabelFont() { return CoreStyle::GetDefaultFont("Regular", 15); }
SlateFontInfo OptionFont() { return CoreStyle::GetDefaultFont("Regular", 14); }

std::shared_ptr<STextBlock> MakeText(const std::string& text, const SlateFontInfo& font) {
  auto block = SNew<STextBlock>();
  block->Text(text).Font(font);
  return block;
}

std::shared_ptr<STextBlock> MakeText(const std::string& text, const SlateFontInfo& font, const LinearColor& color) {
  auto block = MakeText(text, font);
  block->ColorAndOpacity(color);
  return block;
}

// Any widget can be the face of the button. The click is reported as handled, so it isn't passed
// on to whatever lies beneath.
std::shared_ptr<SButton> MakeButton(std::shared_ptr<SWidget> content, std::function<void()> action) {
  auto button = SNew<SButton>();
  button->OnClicked([action = std::move(action)] {
    action();
    return Reply::Handled();
  });
  button->Content(std::move(content));
  return button;
}

const char* const OptionLabels[4] = {"Low", "Medium", "High", "Epic"};

}  // namespace

// The text is given as a function, so the chosen option turns from "Low" to "[ Low ]" by itself.
// Label is copied into it because the widget outlives this call. IsSelected runs on every refresh
// and should stay cheap and change nothing.
std::shared_ptr<SWidget> CVNDirector::MakeOptionButton(const std::string& Label, std::function<bool()> IsSelected,
                                                       std::function<void()> OnClick) {
  auto text = SNew<STextBlock>();
  text->Font(OptionFont()).Text([Label, IsSelected = std::move(IsSelected)] {
    return IsSelected() ? "[ " + Label + " ]" : Label;
  });
  return MakeButton(text, std::move(OnClick));
}

// The label's fixed width makes the contents of all rows start at the same place. An empty label
// still takes up that width, which is how the row with the hardware check lines up under Graphics.
std::shared_ptr<SWidget> CVNDirector::MakeLabelledRow(const std::string& Label, std::shared_ptr<SWidget> Content) {
  auto labelBox = SNew<SBox>();
  labelBox->WidthOverride(190).Content(MakeText(Label, LabelFont(), kDim));
  auto row = SNew<SHorizontalBox>();
  row->AddSlot().VAlign(VAlign::Center).Content(labelBox);
  row->AddSlot().VAlign(VAlign::Center).FillWidth(1).Content(std::move(Content));
  return row;
}

// Both buttons hold their own copy of StepAction and call it with -1 or 1; the limits are up to
// the action. The value sits in a box of fixed width, so the plus button doesn't move when "90%"
// becomes "100%".
std::shared_ptr<SWidget> CVNDirector::MakeStepper(std::function<std::string()> ValueText,
                                                  std::function<void(int32_t)> StepAction) {
  auto value = SNew<STextBlock>();
  value->Font(OptionFont()).ColorAndOpacity(kBright).Text(std::move(ValueText));
  auto valueBox = SNew<SBox>();
  valueBox->WidthOverride(60).Content(value);
  auto stepper = SNew<SHorizontalBox>();
  stepper->AddSlot().Content(MakeButton(MakeText("  -  ", OptionFont()), [StepAction] { StepAction(-1); }));
  stepper->AddSlot().VAlign(VAlign::Center).Padding(Margin(14, 0, 14, 0)).Content(valueBox);
  stepper->AddSlot().Content(MakeButton(MakeText("  +  ", OptionFont()), [StepAction] { StepAction(1); }));
  return stepper;
}

// Moves in tenths and stops at 0.1 and 2.0: a step up from 2.0 stays at 2.0. The lower end is
// above zero, so the mouse can't be stepped down to no movement at all. Without a player no value
// changes, but the settings are still saved.
void CVNDirector::StepSensitivity(int32_t Step) {
  if (CVNPlayer* player = Player.Get()) {
    player->MouseSensitivity =
        std::max(std::min(player->MouseSensitivity + 0.1f * static_cast<float>(Step), 2.0f), 0.1f);
  }
  SaveSettings();
}

// Volume is kept between 0 and 1 and is changed even when there is no audio device, so the choice
// is still saved. With a device the new level is heard at once.
void CVNDirector::StepVolume(int32_t Step) {
  Volume = std::max(std::min(Volume + 0.1f * static_cast<float>(Step), 1.0f), 0.0f);
  if (AudioDevice* device = GetAudioDevice(GetWorld())) device->SetTransientPrimaryVolume(Volume);
  SaveSettings();
}

// Tells only that a message exists, so a check made before the menu was opened reads "done" too.
std::string CVNDirector::CheckStatusText() const { return HardwareMessage.empty() ? std::string() : "done"; }

// Also does nothing while a door or a warp is under way. The whole menu is built anew on each
// opening, and the game is paused only once it is on screen.
void CVNDirector::OpenPauseMenu() {
  // Opening a menu that is open already does nothing: a second one would take the first's place as the
  // state to go back to, and the first would stay on screen for good.
  if (!DoorDestination.empty() || WarpPending || PauseWidget) return;
  // Must be read before State becomes 6 below, or closing would lead back into the pause itself.
  StateBeforePause = State;
  // The rows copy this pointer and keep it as long as the menu lives. It may be null, so each of
  // them checks it before use.
  GameUserSettings* settings = GameUserSettings::GetGameUserSettings();

  auto column = SNew<SVerticalBox>();
  column->AddSlot().AutoHeight().Padding(Margin(0, 0, 0, 6)).Content(MakeText("Paused", TitleFont(), kBright));
  column->AddSlot()
      .AutoHeight()
      .Padding(Margin(0, 0, 0, 28))
      .Content(MakeText("Nothing will change while you're gone.", LabelFont(), kDim));

  // Graphics: the engine's overall quality, read live.
  auto graphics = SNew<SHorizontalBox>();
  // The level is both the index of the label and the engine's quality number, so the order of
  // OptionLabels has to match. A level outside 0 to 3 leaves all four unmarked.
  for (int32_t level = 0; level < 4; ++level) {
    graphics->AddSlot()
        .AutoWidth()
        .Padding(Margin(0, 0, 8, 0))
        .Content(MakeOptionButton(
            OptionLabels[level],
            [settings, level] { return settings != nullptr && settings->GetOverallScalabilityLevel() == level; },
            Weakly([settings, level](CVNDirector& self) {
              if (settings != nullptr) {
                settings->SetOverallScalabilityLevel(level);
                settings->ApplySettings(false);
                settings->SaveSettings();
              }
              // Comes after the new quality is set, because a draw distance below zero goes by the
              // quality level, as the marks of its row show.
              self.ApplyDrawDistance();
            })));
  }
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("Graphics", graphics));

  auto check = SNew<SHorizontalBox>();
  // Forced, so it measures even a computer whose id is already stored. The returned text can be
  // dropped: it is also kept in HardwareMessage, which the status beside the button looks at.
  check->AddSlot().AutoWidth().Content(
      MakeButton(MakeText("  Check my PC again  ", OptionFont()), [] { (void)RunHardwareCheck(true); }));
  auto status = SNew<STextBlock>();
  status->Font(OptionFont()).ColorAndOpacity(kDim).Text(Weakly([](CVNDirector& self) {
    return self.CheckStatusText();
  }));
  check->AddSlot().VAlign(VAlign::Center).Padding(Margin(14, 0, 14, 0)).Content(status);
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("", check));

  auto draw = SNew<SHorizontalBox>();
  for (int32_t level = 0; level < 4; ++level) {
    draw->AddSlot()
        .AutoWidth()
        .Padding(Margin(0, 0, 8, 0))
        .Content(MakeOptionButton(OptionLabels[level], Weakly([settings, level](CVNDirector& self) {
                                    // Below zero means no choice of its own yet, and the mark
                                    // follows the graphics quality: with -1 and quality 3, "Epic"
                                    // is marked here as well. Without engine settings the mark
                                    // falls on "High".
                                    if (self.DrawDistance >= 0) return self.DrawDistance == level;
                                    return settings != nullptr ? settings->GetOverallScalabilityLevel() == level
                                                               : level == 2;
                                  }),
                                  Weakly([level](CVNDirector& self) {
                                    // From this click on the row stands by itself, and changing
                                    // the graphics quality no longer moves its mark.
                                    self.DrawDistance = level;
                                    self.ApplyDrawDistance();
                                    self.SaveSettings();
                                  })));
  }
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("Draw distance", draw));

  auto cap = SNew<SHorizontalBox>();
  // A limit of 0 stands for no cap, hence its own label; the others show their number.
  for (const float limit : {30.0f, 60.0f, 120.0f, 0.0f}) {
    const std::string label = limit > 0 ? Str::Printf("%d", static_cast<int>(limit)) : "Uncapped";
    cap->AddSlot()
        .AutoWidth()
        .Padding(Margin(0, 0, 8, 0))
        .Content(MakeOptionButton(
            label,
            [settings, limit] {
              // Compared with a small tolerance because the limits are floats. A limit set
              // elsewhere to another value, such as 90, marks none of the buttons.
              return settings != nullptr &&
                     std::abs(static_cast<double>(settings->GetFrameRateLimit() - limit)) <= 1e-8;
            },
            [settings, limit] {
              if (settings == nullptr) return;
              // Applied and then saved in the engine's own settings, so the director has nothing
              // to save here.
              settings->SetFrameRateLimit(limit);
              settings->ApplySettings(false);
              settings->SaveSettings();
            }));
  }
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("Frame cap", cap));

  auto photos = SNew<SHorizontalBox>();
  photos->AddSlot()
      .Padding(Margin(0, 0, 8, 0))
      .Content(MakeOptionButton("Yours", Weakly([](CVNDirector& self) { return self.PhotoConsent == 1; }),
                                Weakly([](CVNDirector& self) { self.ChooseHousePhotos(1); })));
  // Marked for every value other than 1, so a choice not yet made also shows as painted and
  // exactly one of the two is marked.
  photos->AddSlot()
      .Padding(Margin(0, 0, 8, 0))
      .Content(MakeOptionButton("Painted", Weakly([](CVNDirector& self) { return self.PhotoConsent != 1; }),
                                Weakly([](CVNDirector& self) { self.ChooseHousePhotos(0); })));
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("House photos", photos));

  auto questions = SNew<SHorizontalBox>();
  // The value is copied into both functions of its button, since the loop variable is gone by the
  // time they run.
  for (const bool on : {true, false}) {
    questions->AddSlot()
        .Padding(Margin(0, 0, 8, 0))
        .Content(MakeOptionButton(on ? "On" : "Off",
                                  Weakly([on](CVNDirector& self) { return self.QuestionsEnabled == on; }),
                                  Weakly([on](CVNDirector& self) {
                                    self.QuestionsEnabled = on;
                                    self.SaveSettings();
                                  })));
  }
  column->AddSlot().AutoHeight().Padding(Margin(0, 6, 0, 6)).Content(MakeLabelledRow("Questions", questions));

  column->AddSlot()
      .AutoHeight()
      .Padding(Margin(0, 6, 0, 6))
      .Content(
          MakeLabelledRow("Mouse sensitivity",
                          MakeStepper(Weakly([](CVNDirector& self) {
                                        const CVNPlayer* player = self.Player.Get();
                                        // Without a player the row shows 0.6, and stepping doesn't
                                        // move it.
                                        const float value = player != nullptr ? player->MouseSensitivity : 0.6f;
                                        return Str::Printf("%.1f", static_cast<double>(value));
                                      }),
                                      Weakly([](CVNDirector& self, int32_t step) { self.StepSensitivity(step); }))));
  column->AddSlot()
      .AutoHeight()
      .Padding(Margin(0, 6, 0, 6))
      .Content(MakeLabelledRow(
          "Volume", MakeStepper(Weakly([](CVNDirector& self) {
                                  // Halves round up: 0.95 and a step shows "100%".
                                  const int percent = static_cast<int>(std::floor(self.Volume * 100.0f + 0.5f));
                                  // The rounding also hides the drift of repeated 0.1 steps: 69.99
                                  // shows as "70%", where cutting off the fraction would give
                                  // "69%". The doubled percent sign prints a single one.
                                  return Str::Printf("%d%%", percent);
                                }),
                                Weakly([](CVNDirector& self, int32_t step) { self.StepVolume(step); }))));

  auto buttons = SNew<SHorizontalBox>();
  buttons->AddSlot().Content(
      MakeButton(MakeText("   Resume   ", LabelFont()), Weakly([](CVNDirector& self) { self.ClosePauseMenu(); })));
  buttons->AddSlot()
      .Padding(Margin(16, 0, 16, 0))
      .Content(MakeButton(MakeText("   Quit to desktop   ", LabelFont()), Weakly([](CVNDirector& self) {
                            // Quitting doesn't pass through ClosePauseMenu, which saves on the
                            // normal way out, so it is done here first.
                            self.SaveSettings();
                            KismetSystemLibrary::QuitGame(self.GetWorld(), nullptr, false);
                          })));
  column->AddSlot().AutoHeight().Padding(Margin(0, 30, 0, 0)).Content(buttons);
  column->AddSlot().AutoHeight().Padding(Margin(0, 18, 0, 0)).Content(MakeText("Esc to go back", OptionFont(), kDim));

  auto box = SNew<SBox>();
  box->WidthOverride(640).Content(column);
  auto root = SNew<SBorder>();
  root->BorderImage(CoreStyle::GetBrush("WhiteBrush"))
      .BorderBackgroundColor(LinearColor(0.02f, 0.025f, 0.04f, 0.72f))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center)
      .Content(box);
  // Kept because removal needs the same widget that was added, and because a set pointer blocks a
  // second opening.
  PauseWidget = root;
  GameViewportClient::AddViewportWidgetContent(PauseWidget, 60);

  // The menu needs the cursor and clicks, while the game still receives keys in this mode.
  // ClosePauseMenu reverses both.
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->bShowMouseCursor = true;
    pc->SetInputMode(InputMode::GameAndUI);
  }
  // Switched off besides pausing, so the player takes no input while the menu is up.
  if (CVNPlayer* player = Player.Get()) player->InputEnabled = false;
  GameplayStatics::SetGamePaused(GetWorld(), true);
  State = 6;
  StateTime = 0;
}

// Undoes the opening: widget, pause, cursor, input and state. Saving comes first and happens even
// if nothing was changed.
void CVNDirector::ClosePauseMenu() {
  SaveSettings();
  if (PauseWidget) GameViewportClient::RemoveViewportWidgetContent(PauseWidget);
  // Cleared so that OpenPauseMenu will open again.
  PauseWidget.reset();
  GameplayStatics::SetGamePaused(GetWorld(), false);
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->bShowMouseCursor = false;
    pc->SetInputMode(InputMode::GameOnly);
  }
  // Input comes back unless the pause began in state 0.
  if (CVNPlayer* player = Player.Get()) player->InputEnabled = StateBeforePause != 0;
  State = StateBeforePause;
  // The time in the state starts again from zero; what had passed before the pause isn't kept.
  StateTime = 0;
}

void CVNDirector::ChooseHousePhotos(int32_t Choice) { SetHousePhotos(Choice); }
