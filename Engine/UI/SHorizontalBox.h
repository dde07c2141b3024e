// Slots side by side, left to right.
#pragma once

#include "UI/SBoxPanel.h"

class SHorizontalBox : public SBoxPanel {
 public:
  SHorizontalBox() : SBoxPanel(true) {}
};
