// Fuzz target: arbitrary bytes as "questions_seen.txt", read with the decks and drawn from.
#include "GameFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameFuzz::World().WriteSaved("questions_seen.txt", GameFuzz::Text(data, size));
  CVNDirector* director = GameFuzz::Enter();
  if (director == nullptr) return 0;
  director->LoadQuestions();
  for (int i = 0; i < 8; ++i) {
    director->NextQuestion(director->GeneralDeck);
    director->NextQuestion(director->StreetsDeck);
  }
  return 0;
}
