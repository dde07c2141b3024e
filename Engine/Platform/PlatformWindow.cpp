// SDL2 window, GL context and event translation.
#include "Platform/PlatformWindow.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include <SDL.h>

// Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into PlatformEvents
// that carry the game's key names. Create picks the video driver, starts SDL, then makes the
// window, the context and the first gamepad found, and hands them to this struct, which the
// destructor tears down. PollEvents runs each SDL event through the naming helpers and drops those
// that come back with an empty name. The offscreen flag turns off vsync, relative mouse mode and
// cursor queries, and the relative flag decides whether mouse motion is reported.
struct PlatformWindow::Impl {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  SDL_GameController* Controller = nullptr;
};

namespace {

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The desktop's own display: X11 when DISPLAY names one, else Wayland; a driver the user
// chose with SDL_VIDEODRIVER stays. Left to itself SDL would fall back to its invisible
// drivers and run a window nobody sees. False, with the reason, when there is no display.
bool ChooseDisplayDriver(std::string& error) {
  if (HasEnv("SDL_VIDEODRIVER")) return true;
  if (HasEnv("DISPLAY")) {
    // SDL reads this hint while the video subsystem starts, so Create calls this function before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  } else if (HasEnv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  } else {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  return true;
}

float AxisValue(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.0f;
  if (v > -0.15f && v < 0.15f) return 0.0f;  // dead zone
  return v < -1.0f ? -1.0f : v;
}

// Face buttons are named by position, not by letter. An empty name makes PollEvents drop the
// button.
const char* ButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Gamepad_FaceButton_Bottom";
    case SDL_CONTROLLER_BUTTON_B:
      return "Gamepad_FaceButton_Right";
    case SDL_CONTROLLER_BUTTON_X:
      return "Gamepad_FaceButton_Left";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Gamepad_FaceButton_Top";
    case SDL_CONTROLLER_BUTTON_START:
      return "Gamepad_Special_Right";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Gamepad_Special_Left";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "Gamepad_DPad_Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Gamepad_DPad_Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Gamepad_DPad_Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Gamepad_DPad_Right";
    default:
      return "";
  }
}

// Compares against the names KeyName returns, so a key renamed there must be renamed here too, or
// it stops repeating.
bool IsRepeatingKey(const std::string& key) {
  return key == "BackSpace" || key == "Delete" || key == "Left" || key == "Right" || key == "Up" || key == "Down";
}

}  // namespace

std::string PlatformWindow::KeyName(int key) {
  // SDL's keycode for a letter key is its lower-case ASCII code, so 'w' gives "W" whether or not
  // Shift is held.
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(std::toupper(key)));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  switch (key) {
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_SPACE:
      return "SpaceBar";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_TAB:
      return "Tab";
    // Both Enter keys share one name, so a binding cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Enter";
    case SDLK_BACKSPACE:
      return "BackSpace";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_BACKQUOTE:
      return "Tilde";
    default:
      break;
  }
  // The codes for F1 to F12 are consecutive: SDLK_F5 - SDLK_F1 + 1 is 5, which gives "F5".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  return "";
}

std::unique_ptr<PlatformWindow> PlatformWindow::Create(const WindowSettings& settings, std::string& error) {
  if (settings.bOffscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!ChooseDisplayDriver(error)) {
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display could be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Gamepads are optional: the result is ignored, and the window opens without them.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The GL attributes must be set before SDL_CreateWindow and SDL_GL_CreateContext, which read
  // them; later changes would not reach this window or its context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high-DPI allowed the drawable can have more pixels than the window size asked for, so
  // code that needs pixels goes through GetWidth and GetHeight.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!settings.bOffscreen) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.Width, settings.Height, flags);
  if (window == nullptr) {
    error = std::string("the window could not be opened (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("OpenGL 3.3 is not available (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<PlatformWindow> out(new PlatformWindow());
  out->Data = std::make_unique<Impl>();
  out->Data->Window = window;
  out->Data->Context = context;
  // Must be set before SetVSync, which reads it. SetVSync also needs a current context, which
  // SDL_GL_CreateContext has just provided.
  out->bOffscreen = settings.bOffscreen;
  out->SetVSync(settings.bVSync);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      out->Data->Controller = SDL_GameControllerOpen(i);
      // One gamepad is used at a time: the first that SDL can map. The others stay closed.
      break;
    }
  }
  return out;
}

// The context goes before the window it was made for, and the subsystems stop last, once nothing
// made from them is left.
PlatformWindow::~PlatformWindow() {
  if (!Data) return;
  if (Data->Controller != nullptr) SDL_GameControllerClose(Data->Controller);
  if (Data->Context != nullptr) SDL_GL_DeleteContext(Data->Context);
  if (Data->Window != nullptr) SDL_DestroyWindow(Data->Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void PlatformWindow::PollEvents(std::vector<PlatformEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    // A fresh event for each turn of the loop, so no field leaks from one event into the next. A
    // break before push_back drops the event.
    PlatformEvent pe;
    switch (e.type) {
      case SDL_QUIT:
        pe.EventType = PlatformEvent::Type::Quit;
        out.push_back(pe);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        pe.Key = KeyName(e.key.keysym.sym);
        if (pe.Key.empty()) break;
        if (e.key.repeat != 0) {
          // Held editing and arrow keys repeat for text fields and lists; nothing else does.
          if (e.type != SDL_KEYDOWN || !IsRepeatingKey(pe.Key)) break;
          pe.bRepeat = true;
        }
        pe.EventType = e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        out.push_back(pe);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        pe.Key = e.button.button == SDL_BUTTON_LEFT    ? "LeftMouseButton"
                 : e.button.button == SDL_BUTTON_RIGHT ? "RightMouseButton"
                                                       : "MiddleMouseButton";
        pe.EventType = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        out.push_back(pe);
        break;
      case SDL_MOUSEMOTION:
        // Motion counts only in relative mode; with the cursor shown, callers ask GetMousePosition
        // instead.
        if (!bRelative) break;
        pe.EventType = PlatformEvent::Type::MouseMove;
        pe.DX = e.motion.xrel;
        // SDL's y grows downwards, so a move of 5 down gives DY = -5.
        pe.DY = -e.motion.yrel;
        out.push_back(pe);
        break;
      case SDL_TEXTINPUT:
        pe.EventType = PlatformEvent::Type::Text;
        // Holds UTF-8 text, which may be more than one byte or character.
        pe.Key = e.text.text;
        out.push_back(pe);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          pe.EventType = PlatformEvent::Type::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          pe.EventType = PlatformEvent::Type::FocusLost;
        else
          break;
        out.push_back(pe);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL passes a device index, which is what SDL_GameControllerOpen takes. A
        // gamepad that is already open keeps its place.
        if (Data->Controller == nullptr) Data->Controller = SDL_GameControllerOpen(e.cdevice.which);
        break;
      // The braces give the locals their own scope; without them the later case labels would jump
      // past their initialisation, which does not compile.
      case SDL_CONTROLLERAXISMOTION: {
        const char* axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX    ? "Gamepad_LeftX"
                           : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY  ? "Gamepad_LeftY"
                           : e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ? "Gamepad_RightX"
                           : e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY ? "Gamepad_RightY"
                                                                        : "";
        if (*axis == 0) break;
        pe.EventType = PlatformEvent::Type::Analog;
        pe.Key = axis;
        // Stick up is positive, as the mouse.
        const float v = AxisValue(e.caxis.value);
        pe.Value = (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) ? -v : v;
        out.push_back(pe);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        pe.Key = ButtonName(e.cbutton.button);
        if (pe.Key.empty()) break;
        pe.EventType = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        out.push_back(pe);
        break;
      default:
        break;
    }
  }
}

void PlatformWindow::SwapBuffers() { SDL_GL_SwapWindow(Data->Window); }

// Offscreen the interval stays 0 whatever is asked, so a swap does not wait for a display.
void PlatformWindow::SetVSync(bool enabled) { SDL_GL_SetSwapInterval(enabled && !bOffscreen ? 1 : 0); }

void PlatformWindow::SetRelativeMouse(bool relative) {
  // Offscreen bRelative therefore stays false, and PollEvents reports no mouse motion there.
  if (relative == bRelative || bOffscreen) return;
  bRelative = relative;
  SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

int PlatformWindow::GetWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Data->Window, &w, &h);
  return w;
}

int PlatformWindow::GetHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Data->Window, &w, &h);
  return h;
}

bool PlatformWindow::GetMousePosition(float& x, float& y) const {
  // Leaves x and y untouched, so callers must check the result before using them.
  if (bOffscreen) return false;
  int mx = 0, my = 0, ww = 0, wh = 0;
  SDL_GetMouseState(&mx, &my);
  SDL_GetWindowSize(Data->Window, &ww, &wh);
  // Window coordinates to drawable pixels (they differ on high-density displays).
  const float sx = ww > 0 ? static_cast<float>(GetWidth()) / static_cast<float>(ww) : 1.0f;
  // A window size of 0 falls back to a factor of 1 instead of dividing by zero. With a window 720
  // high and a drawable 1440 high, the factor is 2 and my = 100 becomes y = 200.
  const float sy = wh > 0 ? static_cast<float>(GetHeight()) / static_cast<float>(wh) : 1.0f;
  x = static_cast<float>(mx) * sx;
  y = static_cast<float>(my) * sy;
  return true;
}

std::string PlatformWindow::GetClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text != nullptr ? text : "";
  // SDL allocates the text and the caller must release it with SDL_free, after the copy above.
  SDL_free(text);
  return out;
}

void PlatformWindow::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }
