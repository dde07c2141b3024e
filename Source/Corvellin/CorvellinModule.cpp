// The game module's start-up registration, in order: the classes, the
// script package, the project name, the module, the console variables and
// the shared name, and the program-wide hardware message. Everything here is
// built before main and released in reverse order at exit.
#include "Core/Misc/ModuleManager.h"
#include "Core/Object/Class.h"
#include "Corvellin/CVNBackStreets.h"
#include "Corvellin/CVNConsoleVariables.h"
#include "Corvellin/CVNCrowd.h"
#include "Corvellin/CVNDayCycle.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNGameMode.h"
#include "Corvellin/CVNGrassField.h"
#include "Corvellin/CVNPlayer.h"
#include "Corvellin/CVNPortal.h"
#include "Corvellin/CVNRain.h"
#include "Corvellin/CVNSoundscape.h"
#include "Corvellin/CVNSpot.h"
#include "Corvellin/CVNStairLoop.h"
#include "Corvellin/CVNStreetLife.h"
#include "Corvellin/CVNWater.h"

namespace {

// Does its work in the constructors of namespace-scope objects, so the order of the definitions is
// the order in which things happen. The classes' StaticClass calls run first, then the project
// name and the module, then the console variables and shared strings. The language fixes that
// order inside one source file only, so a global elsewhere can't count on these being ready during
// its own construction.
struct ClassRegistrations {
  ClassRegistrations() {
    // The braced list needs one element type, so a class can join it only if its StaticClass has
    // the same signature as the others.
    for (auto getter :
         {&CVNBackStreets::StaticClass, &CVNCrowd::StaticClass, &CVNDayCycle::StaticClass, &CVNDirector::StaticClass,
          &CVNGameMode::StaticClass, &CVNGrassField::StaticClass, &CVNHUD::StaticClass, &CVNHorrorRooms::StaticClass,
          &CVNPlayer::StaticClass, &CVNPortal::StaticClass, &CVNRain::StaticClass, &CVNSoundscape::StaticClass,
          &CVNSpot::StaticClass, &CVNStairLoop::StaticClass, &CVNStreetLife::StaticClass, &CVNWater::StaticClass}) {
      getter();
    }
  }
};
const ClassRegistrations GClassRegistrations;

struct ProjectIdentity {
  ProjectIdentity() {
    InternalProjectName() = "Corvellin";
    ModuleManager::Get().RegisterStaticModule(ModuleInfo{"Corvellin", true, true, true, true});
  }
};
const ProjectIdentity GProjectIdentity;

}  // namespace

AutoConsoleVariable<int32_t> CVarWatchTest(
    "cvn.WatchTest", 0, "Test only: the watcher may appear right away and in plain view (for screenshots)");
AutoConsoleVariable<int32_t> CVarPortalCut(
    "cvn.PortalCut", 0, "1: tell the renderer the camera cut when you walk through a portal (resets temporal history)");
AutoConsoleVariable<float> CVarPortalRes("cvn.PortalRes", 1.0f,
                                         "Portal picture resolution as a fraction of the screen");
AutoConsoleVariable<int32_t> CVarWaterSim(
    "cvn.WaterSim", -1,
    "Water ripples: -1 picks from Effects quality (High and up simulate), 0 ring sprites, 1 full simulation.");
AutoConsoleVariable<int32_t> CVarQuestionTest(
    "cvn.QuestionTest", 0, "Test only: walking questions come after a few seconds instead of half a minute");
// A const at namespace scope stays private to its file unless an earlier declaration says extern,
// so sharing this string depends on such a declaration.
const std::string EmissiveName = "Emissive";

// Starts empty and, as the last object defined here, is the first one destroyed at exit.
std::string CVNDirector::HardwareMessage;
