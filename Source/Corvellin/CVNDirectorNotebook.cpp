// The notebook: a private entry written at the notebook spot, kept with its
// date at the top of "notebook.txt" in the Saved folder, newest first.
#include <filesystem>

#include "Core/IO/FileHelper.h"
#include "Core/IO/Paths.h"
#include "Core/Misc/DateTime.h"
#include "Core/String/StringUtil.h"
#include "Corvellin/CVNDirector.h"
#include "Corvellin/CVNPlayer.h"
#include "Framework/Engine.h"
#include "Framework/GameViewportClient.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "UI/CoreStyle.h"
#include "UI/SBorder.h"
#include "UI/SBox.h"
#include "UI/SButton.h"
#include "UI/SHorizontalBox.h"
#include "UI/SMultiLineEditableTextBox.h"
#include "UI/STextBlock.h"
#include "UI/SVerticalBox.h"
#include "UI/TextLayout.h"
#include "UI/WidgetLayer.h"

namespace {

const char* const kQuestion = "What are you looking for up here?";
const char* const kClosingLine = "You close the notebook. The page stays with you.";
// Said when the earlier pages could not be read or the page could not be written: nothing was
// kept yet, and the entry waits in the box at the next opening.
const char* const kUnsavedLine = "The notebook would not take the page. Your words wait in it for another try.";
// The panel looks at no more than this many bytes of the newest entries; the rest stays in
// the file untouched.
constexpr size_t kShownBytes = 256 * 1024;

std::string NotebookPath() { return Paths::Combine(Paths::ProjectSavedDir(), "notebook.txt"); }

// The whole file; empty when there is none. False when a file is there but cannot be read, so
// that a keep never writes over entries it could not see.
bool ReadNotebook(std::string& text) {
  const std::string path = NotebookPath();
  if (FileHelper::LoadFileToString(text, path)) return true;
  text.clear();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  return status.type() == std::filesystem::file_type::not_found;  // ec then tells the same
}

// The newest entries that fit kShownBytes, cut after a whole line.
std::string ShownEntries(const std::string& text) {
  if (text.size() <= kShownBytes) return text;
  const size_t cut = text.rfind('\n', kShownBytes);
  if (cut != std::string::npos && cut > 0) return text.substr(0, cut);
  size_t end = kShownBytes;  // one enormous line: cut before a UTF-8 continuation byte
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The lines of text, wrapped as the block wraps them, that fit its area once the panel is
// laid out: the panel never runs past its paper, and each frame draws only these.
std::string LinesThatFit(const STextBlock& block, const std::string& text) {
  const Geometry& area = block.GetCachedGeometry();
  const float lineHeight = TextLayout::LineHeight(block.GetFont());
  if (area.Width <= 0 || area.Height <= 0 || lineHeight <= 0) return {};
  const auto room = static_cast<size_t>(area.Height / lineHeight);
  // Each line of the file makes one wrapped line at least: the rest need no wrapping.
  size_t end = 0;  // the room-th line feed, when the text has that many
  for (size_t n = 0; n < room; ++n) {
    end = text.find('\n', n == 0 ? 0 : end + 1);
    if (end == std::string::npos) break;
  }
  const std::string head = text.substr(0, end);
  const std::vector<TextLine> lines = TextLayout::BreakLines(block.GetFont(), head, area.Width);
  std::string out;
  for (size_t i = 0; i < lines.size() && i < room; ++i) {
    if (i > 0) out += '\n';
    out.append(head, lines[i].Begin, lines[i].End - lines[i].Begin);
  }
  return out;
}

// White space at both ends of an entry: blanks, tabs and line breaks.
std::string TrimEntry(const std::string& text) {
  const char* const blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::shared_ptr<SButton> MakeCaptionButton(const std::string& caption, std::function<void()> action) {
  auto button = SNew<SButton>();
  button->Text(caption).OnClicked([action = std::move(action)] {
    action();
    return Reply::Handled();
  });
  return button;
}

}  // namespace

void CVNDirector::OpenNotebook() {
  std::string earlier;
  ReadNotebook(earlier);
  earlier = ShownEntries(earlier);

  auto question = SNew<STextBlock>();
  question->Text(kQuestion)
      .Font(CoreStyle::GetDefaultFont("Italic", 26))
      .ColorAndOpacity(LinearColor(0.15f, 0.14f, 0.18f, 1));
  auto privacy = SNew<STextBlock>();
  privacy->Text("Nobody else reads this. It stays on this computer.")
      .Font(CoreStyle::GetDefaultFont("Regular", 13))
      .ColorAndOpacity(LinearColor(0.40f, 0.38f, 0.40f, 1));
  auto box = SNew<SMultiLineEditableTextBox>();
  box->Font(CoreStyle::GetDefaultFont("Regular", 18)).AutoWrapText(true);
  if (!NotebookUnsaved.empty()) box->SetText(NotebookUnsaved);
  auto buttons = SNew<SHorizontalBox>();
  buttons->AddSlot().AutoWidth().Content(
      MakeCaptionButton("keep it", Weakly([](CVNDirector& self) { self.CloseNotebook(true); })));
  buttons->AddSlot()
      .AutoWidth()
      .Padding(Margin(16, 0))
      .Content(MakeCaptionButton("close the notebook", Weakly([](CVNDirector& self) { self.CloseNotebook(false); })));
  auto entries = SNew<STextBlock>();
  entries->ColorAndOpacity(LinearColor(0.32f, 0.30f, 0.34f, 1)).AutoWrapText(true);

  auto column = SNew<SVerticalBox>();
  column->AddSlot().AutoHeight().Padding(Margin(0, 0)).Content(question);
  column->AddSlot().AutoHeight().Padding(Margin(0, 6)).Content(privacy);
  column->AddSlot().FillHeight(0.45f).Padding(Margin(0, 12)).Content(box);
  column->AddSlot().AutoHeight().Padding(Margin(0, 8)).Content(buttons);
  column->AddSlot().FillHeight(0.55f).Padding(Margin(0, 12)).Content(entries);

  auto paper = SNew<SBorder>();
  paper->BorderImage(CoreStyle::GetBrush("Border"))
      .BorderBackgroundColor(LinearColor(0.96f, 0.94f, 0.88f, 1))
      .Padding(Margin(36))
      .Content(column);
  auto panel = SNew<SBox>();
  panel->WidthOverride(820).HeightOverride(760).Content(paper);
  auto root = SNew<SBox>();
  root->HAlign(HAlign::Center).VAlign(VAlign::Center).Content(panel);
  // The earlier entries are laid out once, here, in the area the panel gives them.
  if (!earlier.empty()) {
    panel->SlatePrepass();
    panel->Arrange(Geometry{0, 0, 820, 760});
    entries->Text(LinesThatFit(*entries, "earlier:\n" + earlier));
  }

  NotebookWidget = root;
  NotebookTextBox = box;
  GameViewportClient::AddViewportWidgetContent(NotebookWidget, 50);
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->bShowMouseCursor = true;
    pc->SetInputMode(InputMode::GameAndUI);
    if (Engine* engine = Engine::Get()) GameViewportClient::GetWidgetLayer(*engine)->SetKeyboardFocus(box);
  }
  if (CVNPlayer* player = Player.Get()) player->InputEnabled = false;
  State = 4;
  StateTime = 0;
}

void CVNDirector::CloseNotebook(bool keep) {
  if (keep && NotebookTextBox) {
    const std::string entry = TrimEntry(NotebookTextBox->GetText());
    if (!entry.empty()) KeepEntry(entry);
  }
  if (NotebookWidget) GameViewportClient::RemoveViewportWidgetContent(NotebookWidget);
  NotebookWidget.reset();
  NotebookTextBox.reset();
  if (PlayerController* pc = GameplayStatics::GetPlayerController(GetWorld(), 0)) {
    pc->bShowMouseCursor = false;
    pc->SetInputMode(InputMode::GameOnly);
  }
  if (CVNPlayer* player = Player.Get()) player->InputEnabled = true;
  State = 1;
  StateTime = 0;
}

void CVNDirector::KeepEntry(const std::string& entry) {
  std::string old;
  std::string text = DateTime::Now().ToString("%b %d") + " \xC2\xB7 " + entry;
  bool kept = ReadNotebook(old);
  if (kept) {
    if (!old.empty()) text += "\n" + old;
    // Written whole to a temporary and renamed over the old file, so a failed write leaves
    // the earlier entries as they were.
    kept = FileHelper::SaveStringToFile(text, NotebookPath(), EncodingOptions::ForceUTF8);
  }
  if (!kept) {
    // Nothing is written over pages that could not be read; the entry waits for another try.
    NotebookUnsaved = entry;
    LineQueue.push_back({kUnsavedLine, 5.5f});
    return;
  }
  NotebookUnsaved.clear();
  TellNotebookClosed();
}

void CVNDirector::TellNotebookClosed() {
  // As TellOnce with the key "note" and no pool: said at most once per level.
  if (SaidKeys.count("note") != 0) return;
  SaidKeys.insert("note");
  LineQueue.push_back({kClosingLine, 5.5f});
}
