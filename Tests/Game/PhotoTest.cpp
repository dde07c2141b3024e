// The house photos: when the consent dialog opens, the buttons storing the
// choice, the player's pictures put in the frames with their 4:3 crop, the
// painted materials coming back, and which files are left out.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include <stb_image_write.h>
#include <unistd.h>

#include "Core/Config/ConfigCacheIni.h"
#include "Core/IO/Paths.h"
#include "Corvellin/CVNSpot.h"
#include "DirectorTestSupport.h"
#include "Framework/StaticMeshActor.h"
#include "Render/MaterialInstanceDynamic.h"
#include "Render/StaticMesh.h"
#include "Render/Texture2D.h"
#include "Support/ScopedEnv.h"
#include "UI/SButton.h"
#include "UI/STextBlock.h"

namespace fs = std::filesystem;
using namespace DirectorTest;

namespace {

// Inside the house, past the zone's edge at x 1900 m.
const Vector kInside(190100, 0, 100);

// JSON for one frame actor at x 190500, past the zone's edge; y keeps the two frames apart. The
// mesh name goes in twice because the path has the form package.asset. Overrides count by
// position, so m0 and m1 take the mesh's first two material slots and the wood takes the third.
std::string Frame(const std::string& name, const std::string& mesh, double y, const char* m0, const char* m1) {
  return Str::Printf(
      R"({"class": "StaticMeshActor", "name": "%s", "location": [190500, %g, 150],
          "components": {"StaticMeshComponent": {"StaticMesh": "/Game/Dream/Meshes/%s.%s",
          "OverrideMaterials": ["/Game/Dream/Materials/%s", "/Game/Dream/Materials/%s", "/Game/Materials/M_Wood"]}}})",
      name.c_str(), y, mesh.c_str(), mesh.c_str(), m0, m1);
}

// A floor around the house zone and the two frames that carry the four photo slots.
std::string HouseLevel() {
  // With a cube of 100 units, the scale of 40 spans x 188000 to 192000 and the top lies at z 0, so
  // there is floor on both sides of the zone's edge at 190000.
  return Level({R"({"class": "StaticMeshActor", "name": "Floor", "location": [190000, 0, -50], "scale": [40, 40, 1],
                    "components": {"StaticMeshComponent": {"StaticMesh": "/Engine/BasicShapes/Cube"}}})",
                Frame("FrameA", "quellory_pair_a", -200, "M_Painted0", "M_Painted1"),
                Frame("FrameB", "quellory_pair_b", 200, "M_Painted2", "M_Painted3")});
}

// A temporary folder of pictures; noise keeps each PNG above the 20 KiB floor.
struct PictureDir {
  // The process id keeps test runs going on side by side out of each other's folder. It is removed
  // with the fixture, so pictures don't reach the next test.
  fs::path Dir = fs::temp_directory_path() / ("cvn-photos-" + std::to_string(::getpid()));
  PictureDir() { fs::create_directories(Dir); }
  ~PictureDir() { fs::remove_all(Dir); }
  void Png(const std::string& name, int w, int h) const {
    // Seeded from the size, so a run repeats exactly: 320 by 240 gives seed 2534320. Two pictures
    // of equal size are therefore identical, and tests tell pictures apart by their dimensions.
    std::mt19937 noise(static_cast<uint32_t>(w * 7919 + h));
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Random bytes hardly compress. Even 240 by 240 holds 172800 of them, far above the 20480 a
    // file needs.
    for (uint8_t& c : rgb) c = static_cast<uint8_t>(noise());
    const fs::path path = Dir / name;
    // The name may hold a folder, as in "deep/ok.png", and the PNG writer creates none.
    fs::create_directories(path.parent_path());
    stbi_write_png(path.string().c_str(), w, h, 3, rgb.data(), w * 3);
  }
  // A file of exactly this many bytes (sparse).
  std::string Sized(const std::string& name, std::uintmax_t bytes) const {
    const fs::path path = Dir / name;
    fs::create_directories(path.parent_path());
    // resize_file needs an existing file. The temporary stream closes at the end of this
    // statement, so the byte is written before the size is set.
    std::ofstream(path, std::ios::binary).put('x');
    fs::resize_file(path, bytes);
    return path.string();
  }
  // The leading space lets this follow other switches directly, and the quotes keep a path with
  // spaces in one piece.
  std::string Switch() const { return " -CVNPhotos=\"" + Dir.string() + "\""; }
};

// The usual order in a test is pictures on disk, MakeWorld with its switches, a stored choice if
// wanted, then EnterHouse. The frame run inside the house is where the director asks or fills the
// frames, so what it should find must be in place by then.
class PhotoTest : public Fixture {
 protected:
  // Enters the house level with the fade gone, the pawn inside for one frame.
  void EnterHouse(const std::string& map = "/Game/Dream/PastureTest", const Vector& at = kInside) {
    Enter(map, HouseLevel());
    // A fade holds the dialog back, so it is cleared before the pawn is placed. The target goes to
    // 0 too, or the fade could rise again toward it.
    Director->FadeAlpha = 0;
    Director->FadeTarget = 0;
    Place(at);
  }
  void StoreChoice(int32_t choice) { GConfig->SetInt("CVN", "HousePhotos", choice, Paths::GameUserSettingsIni()); }
  // Reads the saved file, not the config held in memory that StoreChoice sets, so finding a choice
  // here shows that it reached the disk.
  std::string IniText() const { return World->ReadSaved("Config/GameUserSettings.ini"); }
  // The material in each photo slot, Photo0 to Photo3.
  std::vector<MaterialInterface*> SlotMaterials() const {
    // A slot that no mesh carries stays null, so the list has four entries and can be compared as
    // a whole before and after a change.
    std::vector<MaterialInterface*> out(4, nullptr);
    for (StaticMeshActor* frame : World->GetWorld()->GetActorsOfClass<StaticMeshActor>()) {
      StaticMeshComponent* c = frame->GetStaticMeshComponent();
      if (c->GetStaticMesh() == nullptr) continue;
      for (int k = 0; k < 4; ++k) {
        const int32_t index = c->GetStaticMesh()->GetMaterialIndex(Str::Printf("Photo%d", k));
        if (index >= 0) out[static_cast<size_t>(k)] = c->GetMaterial(index);
      }
    }
    return out;
  }
  // The picture slot k shows, or null when it shows none.
  Texture* Shown(int k) const {
    // The painted materials are plain assets and fail this cast, which gives null. A picture shows
    // through a dynamic instance whose "Tex" parameter holds it.
    auto* mid = dynamic_cast<MaterialInstanceDynamic*>(SlotMaterials()[static_cast<size_t>(k)]);
    Texture* tex = nullptr;
    if (mid != nullptr) mid->GetTextureParameterValue("Tex", tex);
    return tex;
  }
  std::vector<SButton*> DialogButtons() const {
    std::vector<SButton*> buttons;
    // Walks the widget tree breadth first, with siblings in child order, so the buttons come out
    // as laid out: Yes at 0, No at 1. The dialog must be open, as the walk starts from its root
    // without a null check.
    std::vector<SWidget*> open{Director->ConsentWidget.get()};
    while (!open.empty()) {
      SWidget* w = open.front();
      open.erase(open.begin());
      if (auto* b = dynamic_cast<SButton*>(w)) buttons.push_back(b);
      std::vector<SWidget*> children;
      w->GetChildren(children);
      open.insert(open.end(), children.begin(), children.end());
    }
    return buttons;
  }
  static std::string Caption(const SButton* b) { return dynamic_cast<STextBlock*>(b->GetContent().get())->GetText(); }

  PictureDir Pictures;
};

TEST_F(PhotoTest, DialogOpensOnlyInThePastureHouseAndNotDuringAFadeOrWarp) {
  struct Case {
    const char* Name;
    const char* Switches;
    const char* Map;
    double X;
    float Fade;
    bool Warp;
    bool Dialog;  // on the first frame; a blocked dialog opens once the fade or warp is over
  };
  // The rows sit on the limits. X 190000 opens the dialog and 189999 doesn't, so the edge belongs
  // to the zone. -CVNTest alone keeps the dialog shut, while adding -CVNAsk brings it back.
  const Case cases[] = {
      {"asked", "-CVNTest -CVNAsk", "/Game/Dream/PastureTest", 190000, 0, false, true},
      {"a player's run", "", "/Game/Dream/PastureTest", 190100, 0, false, true},
      {"the automation script", "-CVNTest", "/Game/Dream/PastureTest", 190100, 0, false, false},
      {"short of the house", "-CVNAsk", "/Game/Dream/PastureTest", 189999, 0, false, false},
      {"another place", "-CVNAsk", "/Game/Tests/Meadow", 190100, 0, false, false},
      {"fading", "-CVNAsk", "/Game/Dream/PastureTest", 190100, 0.05f, false, false},
      {"warping", "-CVNAsk", "/Game/Dream/PastureTest", 190100, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeWorld(c.Switches + Pictures.Switch());
    Enter(c.Map, HouseLevel());
    // Alpha and target are set alike so that the fade holds its value through the frames that
    // follow.
    Director->FadeAlpha = Director->FadeTarget = c.Fade;
    Director->WarpPending = c.Warp;
    Place(Vector(c.X, 0, 100));
    Step(2);
    EXPECT_EQ(Director->ConsentWidget != nullptr, c.Dialog);
    // These hold for every row: -1 means no answer yet, and without one no pictures are applied,
    // whether or not the dialog is up.
    EXPECT_EQ(Director->PhotoConsent, -1);
    EXPECT_FALSE(Director->PhotosApplied);
    if (c.Fade > 0 || c.Warp) {
      // 0.05 held the dialog back and 0.04 no longer does, so the fade needn't reach 0 first. One
      // frame is enough for it to open.
      Director->FadeAlpha = Director->FadeTarget = 0.04f;
      Director->WarpPending = false;
      Step();
      EXPECT_TRUE(Director->ConsentWidget) << "opens on the first frame after";
    }
    // Rows where the dialog rightly stays shut end here; the rest go on to check what an open
    // dialog does to the game.
    if (!Director->ConsentWidget) continue;
    EXPECT_TRUE(World->GetWorld()->IsPaused());
    EXPECT_TRUE(World->GetPlayerController()->bShowMouseCursor);
    EXPECT_EQ(World->GetPlayerController()->GetInputMode(), InputMode::UIOnly);
    // The player is still in the zone on these frames, so the conditions for opening still hold;
    // two buttons make one dialog.
    Step(3);
    EXPECT_EQ(DialogButtons().size(), 2u) << "one dialog at a time";
  }
}

TEST_F(PhotoTest, TheButtonsStoreTheChoiceAndYesShowsThePicturesOnTheNextFrame) {
  Pictures.Png("a.png", 320, 240);
  for (const int32_t choice : {1, 0}) {
    SCOPED_TRACE(choice);
    MakeWorld("-CVNTest -CVNAsk" + Pictures.Switch());
    EnterHouse();
    // Taken before the click, as the reference for both the unchanged frame and the "No" answer.
    const std::vector<MaterialInterface*> painted = SlotMaterials();
    const std::vector<SButton*> buttons = DialogButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(Caption(buttons[0]), "   Yes   ");
    EXPECT_EQ(Caption(buttons[1]), "   No, keep them strangers   ");
    buttons[choice == 1 ? 0 : 1]->Click();
    EXPECT_EQ(Director->PhotoConsent, choice);
    EXPECT_NE(IniText().find(Str::Printf("HousePhotos=%d", choice)), std::string::npos) << IniText();
    EXPECT_FALSE(Director->ConsentWidget);
    EXPECT_FALSE(World->GetWorld()->IsPaused());
    EXPECT_FALSE(World->GetPlayerController()->bShowMouseCursor);
    EXPECT_EQ(World->GetPlayerController()->GetInputMode(), InputMode::GameOnly);
    // The click records the answer, closes the dialog and gives input back; the materials are
    // exchanged in the director's next frame.
    EXPECT_EQ(SlotMaterials(), painted) << "nothing changes before the next frame";
    Step();
    EXPECT_TRUE(Director->PhotosApplied);
    // One picture is enough for all four slots after Yes. It is on disk for No as well, so empty
    // slots there come from the answer and not from a lack of pictures.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k) != nullptr, choice == 1) << k;
    if (choice == 0) {
      EXPECT_EQ(SlotMaterials(), painted);
    }
  }
}

TEST_F(PhotoTest, AnswerGivenOverThePauseMenuLeavesTheMenuUsable) {
  MakeWorld("-CVNTest -CVNAsk" + Pictures.Switch());
  Enter("/Game/Dream/PastureTest", HouseLevel());
  // The fade keeps the dialog shut while the pawn enters the zone, so the pause menu opens first
  // and the dialog then comes up over it.
  Director->FadeAlpha = Director->FadeTarget = 0.5f;  // the dialog waits for the fade
  Place(kInside);
  Director->OpenPauseMenu();
  Director->FadeAlpha = Director->FadeTarget = 0;
  Step();
  ASSERT_EQ(DialogButtons().size(), 2u);
  DialogButtons()[0]->Click();
  EXPECT_FALSE(Director->ConsentWidget);
  EXPECT_EQ(Director->State, 6);
  // Answered in plain play, the dialog ends the pause, hides the cursor and sets GameOnly. Here
  // the menu beneath still needs the pause, the cursor and its own input mode.
  EXPECT_TRUE(World->GetWorld()->IsPaused());
  EXPECT_TRUE(World->GetPlayerController()->bShowMouseCursor);
  EXPECT_EQ(World->GetPlayerController()->GetInputMode(), InputMode::GameAndUI);
}

TEST_F(PhotoTest, PaintedAfterYoursPutsBackTheFirstMaterials) {
  Pictures.Png("a.png", 320, 240);
  MakeWorld("-CVNTest" + Pictures.Switch());
  StoreChoice(0);
  EnterHouse();
  EXPECT_FALSE(Director->ConsentWidget) << "a stored choice is not asked again";
  // True even though the answer was No: it says the choice has been carried out, not that pictures
  // are showing.
  EXPECT_TRUE(Director->PhotosApplied);
  const std::vector<MaterialInterface*> painted = SlotMaterials();
  for (MaterialInterface* m : painted) ASSERT_NE(m, nullptr);
  EXPECT_EQ(Director->PhotoSlots.size(), 4u);
  // Repeated because the first materials must be remembered from before the first exchange. If a
  // later round recorded what the slots showed at that moment, No could put back the player's
  // pictures.
  for (int round = 0; round < 3; ++round) {
    // Unlike the dialog's button, this call changes the frames at once, so no Step comes before
    // the check.
    Director->SetHousePhotos(1);  // the pause menu, in the house
    for (int k = 0; k < 4; ++k) EXPECT_NE(Shown(k), nullptr) << "shown at once";
    Director->SetHousePhotos(0);
    EXPECT_EQ(SlotMaterials(), painted);
    Step();
  }
  EXPECT_EQ(Director->YourPhotos.size(), 1u) << "the pictures are imported once";
  EXPECT_EQ(Director->PhotoSlots.size(), 4u);
}

TEST_F(PhotoTest, PicturesWrapOverTheFourFramesWithACentredCrop) {
  struct Picture {
    int W, H;
    LinearColor Crop;
  };
  // Crop holds the scale in R and G and the offset in B and A, for a 4:3 frame. 480 by 240 keeps
  // 320 of its width, 2/3, and half of the remaining third, 1/6, is the offset. 240 by 240 keeps
  // 180 of its height, 0.75, with 0.125 cut at each end. 320 by 240 is 4:3 already.
  const Picture pictures[] = {
      {320, 240, LinearColor(1, 1, 0, 0)},
      {480, 240, LinearColor(2.0f / 3.0f, 1, 1.0f / 6.0f, 0)},
      {240, 240, LinearColor(1, 0.75f, 0, 0.125f)},
  };
  for (const Picture& p : pictures) Pictures.Png(Str::Printf("%dx%d.png", p.W, p.H), p.W, p.H);
  MakeWorld("-CVNTest -CVNPhotosYes" + Pictures.Switch());
  // The stored answer is No, so a consent of 1 below can come only from the switch, which
  // overrides it for the run.
  StoreChoice(0);
  EnterHouse();
  EXPECT_EQ(Director->PhotoConsent, 1);
  EXPECT_EQ(GConfig->ToText(Paths::GameUserSettingsIni()).find("HousePhotos=1"), std::string::npos)
      << "the switch stores nothing";
  ASSERT_EQ(Director->YourPhotos.size(), 3u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Slots take the pictures in turn: with three of them, slots 0 to 3 show 0, 1, 2 and 0.
    const Texture2D* shown = Director->YourPhotos[static_cast<size_t>(k % 3)];
    EXPECT_EQ(Shown(k), shown) << "slot 3 shows the first picture again";
    LinearColor crop;
    ASSERT_TRUE(dynamic_cast<MaterialInstanceDynamic*>(SlotMaterials()[static_cast<size_t>(k)])
                    ->GetVectorParameterValue("Crop", crop));
    // The order in which pictures were imported is not assumed; the expected crop is found by the
    // shown picture's size.
    for (const Picture& p : pictures) {
      if (p.W != shown->GetSizeX() || p.H != shown->GetSizeY()) continue;
      EXPECT_NEAR(crop.R, p.Crop.R, 1e-6);
      EXPECT_NEAR(crop.G, p.Crop.G, 1e-6);
      EXPECT_NEAR(crop.B, p.Crop.B, 1e-6);
      EXPECT_NEAR(crop.A, p.Crop.A, 1e-6);
    }
  }
}

TEST_F(PhotoTest, OneUsablePictureFillsEveryFrameAndSmallOnesAreSkipped) {
  // The limit is 240 on both sides: 239 fails as width and as height, and exactly 240 by 240
  // passes. That one lies in a subfolder, so the search must go deeper, while the large picture is
  // left out for its folder's name.
  Pictures.Png("narrow.png", 239, 300);
  Pictures.Png("low.png", 300, 239);
  Pictures.Png("deep/ok.png", 240, 240);
  Pictures.Png("Screenshots/big.png", 400, 300);
  MakeWorld("-CVNTest -CVNPhotosYes" + Pictures.Switch());
  EnterHouse();
  ASSERT_EQ(Director->YourPhotos.size(), 1u);
  EXPECT_EQ(Director->YourPhotos[0]->GetSizeX(), 240);
  EXPECT_EQ(Director->YourPhotos[0]->GetSizeY(), 240);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), Director->YourPhotos[0]) << k;
}

TEST_F(PhotoTest, AnEmptyFolderChangesNothingAndIsSearchedAgainLater) {
  MakeWorld("-CVNTest -CVNPhotosYes" + Pictures.Switch());
  EnterHouse();
  const std::vector<MaterialInterface*> painted = SlotMaterials();
  EXPECT_TRUE(Director->PhotosApplied);
  EXPECT_TRUE(Director->YourPhotos.empty());
  Pictures.Png("later.png", 320, 240);
  // An empty result isn't kept as final: with no pictures imported yet, asking again searches the
  // folder again and finds the new file.
  Director->SetHousePhotos(1);
  EXPECT_EQ(Director->YourPhotos.size(), 1u);
  EXPECT_NE(Shown(0), nullptr);
  EXPECT_NE(SlotMaterials(), painted);
}

// Without the switch the user's Pictures folder is searched: the XDG pictures
// folder from the environment or user-dirs.dirs, else HOME/Pictures.
TEST_F(PhotoTest, WithoutTheSwitchTheUsersPicturesFolderIsSearched) {
  struct Case {
    const char* Name;
    const char* XdgPictures;  // relative to the fixture folder; null leaves it unset
    const char* UserDirs;     // the user-dirs.dirs line; null writes no file
  };
  // In the "environment" row the file names a folder of its own, so the row also shows that the
  // variable wins over the file: following the file would give width 480.
  const Case cases[] = {
      {"home", nullptr, nullptr},
      {"environment", "Bilder", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\""},
      {"user dirs file", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\""},
  };
  // Told apart by width: HOME/Pictures 320, the XDG folder 400, the others 480.
  Pictures.Png("Pictures/home.png", 320, 240);
  Pictures.Png("Bilder/xdg.png", 400, 300);
  Pictures.Png("Elsewhere/other.png", 480, 360);
  // Lies in HOME itself, so a search of the whole home folder would find it and break the count of
  // one.
  Pictures.Png("loose.png", 480, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string xdg = c.XdgPictures != nullptr ? (Pictures.Dir / c.XdgPictures).string() : "";
    const ScopedEnv home("HOME", Pictures.Dir.string().c_str());
    // Unset, so that the file is looked for in its standard place, .config under the HOME set
    // above.
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    const ScopedEnv pictures("XDG_PICTURES_DIR", c.XdgPictures != nullptr ? xdg.c_str() : nullptr);
    // Drops the file an earlier row wrote, or it would decide the folder for a row that means to
    // have none. Removing a file that isn't there is no error.
    fs::remove(Pictures.Dir / ".config/user-dirs.dirs");
    if (c.UserDirs != nullptr) {
      fs::create_directories(Pictures.Dir / ".config");
      std::ofstream(Pictures.Dir / ".config/user-dirs.dirs") << c.UserDirs << "\n";
    }
    MakeWorld("-CVNTest -CVNPhotosYes");
    EnterHouse();
    ASSERT_EQ(Director->YourPhotos.size(), 1u);
    EXPECT_EQ(Director->YourPhotos[0]->GetSizeX(), c.XdgPictures != nullptr || c.UserDirs != nullptr ? 400 : 320);
  }
}

TEST_F(PhotoTest, ScreenshotsAndFilesOfTheWrongSizeAreLeftOut) {
  struct Case {
    const char* Name;
    std::uintmax_t Bytes;
    bool Excluded;
  };
  // Both size limits are themselves allowed: 20480 bytes is 20 KiB and 31457280 is 30 MiB, and one
  // byte beyond either is excluded. The 50000-byte rows are well within them, so the name decides:
  // case is ignored, a folder's name counts, and a hyphen between the words doesn't match.
  const Case cases[] = {
      {"a.jpg", 20479, true},
      {"b.jpg", 20480, false},
      {"c.jpg", 31457280, false},
      {"d.jpg", 31457281, true},
      {"SCREEN SHOT 2024.png", 50000, true},
      {"Screenshots/holiday.jpg", 50000, true},
      {"my screenshot.png", 50000, true},
      {"screen-shot.png", 50000, false},
  };
  MakeWorld("-CVNTest");
  Enter("/Game/Dream/PastureTest", HouseLevel());
  for (const Case& c : cases) {
    EXPECT_EQ(Director->IsExcludedPhoto(Pictures.Sized(c.Name, c.Bytes)), c.Excluded) << c.Name;
  }
  EXPECT_TRUE(Director->IsExcludedPhoto((Pictures.Dir / "missing.jpg").string())) << "no size, too small";
}

TEST_F(PhotoTest, ThePastureHouseHoldsAllFourSlotsPastTheZoneEdge) {
  Pictures.Png("a.png", 320, 240);
  MakeWorld("-CVNTest -CVNPhotosYes" + Pictures.Switch());
  // The shipped level takes the place of HouseLevel here, so its real frames are tested. Bind
  // follows the load and comes before the first use of Player and Director.
  World->LoadContent("/Game/Dream/Pasture", "Door");
  Bind();
  const double arrival = Player->GetActorLocation().X;
  // The arrival must lie outside the zone, so the question comes on walking up to the house and
  // not on entering the level; 1000 units are 10 m.
  EXPECT_LT(arrival, 190000);
  EXPECT_GT(arrival, 189000) << "a few metres short of the house";
  Director->FadeAlpha = Director->FadeTarget = 0;
  Place(Vector(190300, 0, 100));
  ASSERT_TRUE(Director->PhotosApplied);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(k), Director->YourPhotos[0]) << k;
  // The director gathers the slots itself, so this checks the frames it really fills: each must
  // hang at or past the zone's edge.
  for (const PhotoSlot& slot : Director->PhotoSlots) {
    EXPECT_GE(slot.Component->GetComponentLocation().X, 190000);
  }
  bool doorHome = false;
  for (const auto& spot : Director->Spots) doorHome = doorHome || spot->Id == "door:/Game/Hill/Hill";
  EXPECT_TRUE(doorHome);
}

}  // namespace
