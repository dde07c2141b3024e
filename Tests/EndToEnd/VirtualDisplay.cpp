// Xvfb, screen capture through Xlib, and xdotool.
#include "VirtualDisplay.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status  // Xlib's type macro; ProgramRun has a member of that name
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the steady clock, so a change of the system time can neither cut a wait short nor stretch
// it.
bool Elapsed(const std::chrono::steady_clock::time_point& start, double seconds) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds;
}

// The lowest set bit of a colour mask, so that a channel can be shifted down to 8 bits.
int Shift(unsigned long mask) {
  int shift = 0;
  // A zero mask has no set bit and would loop for ever, so it ends at once with 0. A mask of
  // 0xff00 takes eight steps and gives 8.
  while (mask != 0 && (mask & 1ul) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() { Server.Kill(); }

bool VirtualDisplay::Start(int width, int height, const fs::path& workDir) {
  Width = width;
  Height = height;
  WorkDir = workDir;
  // The server writes the display number it chose into this file once it is ready.
  const fs::path numberFile = workDir / "display";
  // O_TRUNC clears a number left by an earlier run in the same directory, which the loop below
  // would otherwise take for this server's.
  const int fd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);  // inherited by the server
  if (fd < 0) return false;
  // The depth of 24 matters to Capture, which stores each shifted channel in one byte.
  const bool started =
      Server.Start("Xvfb",
                   {"-displayfd", std::to_string(fd), "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                   {}, workDir / "xvfb.out", workDir / "xvfb.err");
  ::close(fd);
  if (!started) return false;
  const auto start = std::chrono::steady_clock::now();
  while (!Elapsed(start, 60)) {
    const std::string number = ReadTextFile(numberFile);
    // The newline marks the number as complete. Without this check a read in mid-write could take
    // "1" for the display when "12" was on its way.
    if (!number.empty() && number.back() == '\n') {
      DisplayName = ":" + number.substr(0, number.size() - 1);
      return true;
    }
    // A server that has died will never write its number, so this fails now and not after the full
    // 60 seconds.
    if (!Server.IsRunning()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool VirtualDisplay::Capture(Image& out) const {
  Display* display = XOpenDisplay(DisplayName.c_str());
  if (display == nullptr) return false;
  const Window root = DefaultRootWindow(display);
  XImage* image =
      XGetImage(display, root, 0, 0, static_cast<unsigned>(Width), static_cast<unsigned>(Height), AllPlanes, ZPixmap);
  bool ok = false;
  if (image != nullptr) {
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    out.W = Width;
    out.H = Height;
    // Three bytes per pixel, row after row from the top, the layout that Image::Luma indexes.
    out.Pixels.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3);
    size_t at = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        // With the usual masks a pixel of 0x336699 is stored as 0x33, 0x66, 0x99.
        out.Pixels[at++] = static_cast<unsigned char>((p & image->red_mask) >> rs);
        out.Pixels[at++] = static_cast<unsigned char>((p & image->green_mask) >> gs);
        out.Pixels[at++] = static_cast<unsigned char>((p & image->blue_mask) >> bs);
      }
    }
    XDestroyImage(image);
    ok = true;
  }
  XCloseDisplay(display);
  return ok;
}

bool VirtualDisplay::WaitFor(const std::function<bool(const Image&)>& test, double timeoutSeconds, Image& last) const {
  const auto start = std::chrono::steady_clock::now();
  // The screen is tested at least once, even with a timeout of 0. A failed capture skips the test
  // and counts as one more try.
  do {
    if (Capture(last) && test(last)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  } while (!Elapsed(start, timeoutSeconds));
  return false;
}

bool VirtualDisplay::Xdotool(const std::vector<std::string>& args) const {
  const ProgramRun run = RunProgram("xdotool", args, {{"DISPLAY", DisplayName}}, 30);
  return run.Status == 0;
}

bool VirtualDisplay::FocusWindow(const std::string& title, double timeoutSeconds) const {
  const auto start = std::chrono::steady_clock::now();
  do {
    // The search leaves the window it found for windowfocus to act on. While no window matches,
    // the command fails and the loop tries again.
    if (Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus", "--sync"})) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (!Elapsed(start, timeoutSeconds));
  return false;
}
