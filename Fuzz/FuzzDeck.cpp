// Fuzz target: arbitrary bytes as a deck of walking questions, read and drawn from until
// every question has come up (at most 64 draws).
#include <cstdlib>
#include <filesystem>

#include "Framework/KismetSystemLibrary.h"
#include "GameFuzzWorld.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVNDirector* director = GameFuzz::Enter();
  if (director == nullptr) return 0;
  const std::string path = Fuzz::WriteScratch("deck.txt", data, size);
  if (path.empty()) return 0;
  // Decks are named relative to the content's Data folder.
  static const std::string relative =
      std::filesystem::relative(path, std::filesystem::path(BlueprintPathsLibrary::ProjectContentDir()) / "Data")
          .string();
  QuestionDeck deck;
  director->LoadQuestionFile(relative, deck);
  const size_t count = deck.Questions.size();
  for (size_t i = 0; i < count + 2 && i < 64; ++i) {
    // A deck with questions always has one to give.
    if (director->NextQuestion(deck).empty() && count > 0) std::abort();
  }
  return 0;
}
