// The house photos: the player's own pictures in the house's frames, after
// asking once whether that is wanted.
#include "Corvellin/CVNDirector.h"

// The house photos are built with the photos issue; until then the frames keep their own pictures.
void CVNDirector::PhotoConsentTick() {}

void CVNDirector::ShowConsentDialog() {}

void CVNDirector::SetHousePhotos(int32_t) {}

void CVNDirector::ApplyHousePhotos() {}

bool CVNDirector::IsExcludedPhoto(const std::string&) const { return false; }
